#pragma once

#include <QLabel>
#include <QPixmap>
#include <QSize>

// A label that shows its picture scaled to its own size, aspect ratio kept.
class clsAspectRatioPixmapLabel : public QLabel
{
    Q_OBJECT

public:
    explicit clsAspectRatioPixmapLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The unscaled picture scaled into the label's size in device pixels.
    QPixmap scaledPixmap() const;

public slots:
    void setPixmap(const QPixmap &pixmap);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap m_pixmap;
};
