#pragma once

#include "util/EncodedPixmap.h"

#include <QImage>
#include <QtGlobal>

// The decoded pixels of the one encoded picture a widget paints, kept while
// it paints that picture so that its repaints (one per live answer) do not
// decode again. The widget clears it when it hides: only pictures on screen
// are held as pixels. Owned by the widget; its thread only.
class DecodedPixmapCache
{
public:
    const QImage &image(const EncodedPixmap &picture)
    {
        if (picture.cacheKey() != m_cacheKey) {
            m_image = picture.toImage();
            m_cacheKey = picture.cacheKey();
        }
        return m_image;
    }

    void clear()
    {
        m_image = QImage();
        m_cacheKey = 0;
    }

private:
    QImage m_image;
    qint64 m_cacheKey = 0;
};
