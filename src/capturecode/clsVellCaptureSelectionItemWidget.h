#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QRadioButton;
class clsAspectRatioPixmapLabel;

// One selectable thumbnail of the capture chooser: the picture above a
// radio button that carries the screen's or application's name.
class clsVellCaptureSelectionItemWidget : public QWidget
{
    Q_OBJECT

public:
    static const QString RADIO_BUTTION_STYLESHEET;

    clsVellCaptureSelectionItemWidget(QPixmap &image, QString text, QWidget *parent = nullptr);

    QAbstractButton *radioButton() const;
    QLabel *screenshotLabel() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRadioButton *m_radioButton = nullptr;
    clsAspectRatioPixmapLabel *m_imageLabel = nullptr;
};
