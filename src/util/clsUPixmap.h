#pragma once

#include <QPixmap>
#include <QString>

// On this system the id is a fresh UUID (clsUuid) that the capture sequence stamps on each screenshot.
// A picture that carries the identifier it was given at capture, so a
// screenshot keeps its identity through the queue and the upload.
class clsUPixmap : public QPixmap
{
public:
    clsUPixmap() = default;
    clsUPixmap(int width, int height);
    explicit clsUPixmap(const QSize &size);
    explicit clsUPixmap(const QString &fileName, const char *format = nullptr,
                        Qt::ImageConversionFlags flags = Qt::AutoColor);
    clsUPixmap(const QPixmap &pixmap); // NOLINT: a plain picture converts, without id
    clsUPixmap(const QPixmap &pixmap, const QString &id);

    // Cut-outs keep the source's id.
    clsUPixmap copy(const QRect &rect = QRect()) const;
    clsUPixmap copy(int x, int y, int width, int height) const;

    QString m_id;
};
