/*
 * Adds an id to QPixmap; constructors without an id argument leave it empty, and both copy
 * overloads end in the rectangle one, which passes the id on.
 */
#include "util/clsUPixmap.h"

clsUPixmap::clsUPixmap(int width, int height)
    : QPixmap(width, height)
{
}

clsUPixmap::clsUPixmap(const QSize &size)
    : QPixmap(size)
{
}

clsUPixmap::clsUPixmap(const QString &fileName, const char *format, Qt::ImageConversionFlags flags)
    : QPixmap(fileName, format, flags)
{
}

clsUPixmap::clsUPixmap(const QPixmap &pixmap)
    : QPixmap(pixmap)
{
}

clsUPixmap::clsUPixmap(const QPixmap &pixmap, const QString &id)
    : QPixmap(pixmap)
    , m_id(id)
{
}

clsUPixmap clsUPixmap::copy(const QRect &rect) const
{
    // The qualified call is needed: a plain copy(rect) would call this method again without end.
    return clsUPixmap(QPixmap::copy(rect), m_id);
}

clsUPixmap clsUPixmap::copy(int x, int y, int width, int height) const
{
    return copy(QRect(x, y, width, height));
}
