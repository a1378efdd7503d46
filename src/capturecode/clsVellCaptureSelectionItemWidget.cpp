#include "capturecode/clsVellCaptureSelectionItemWidget.h"

#include "capturecode/clsAspectRatioPixmapLabel.h"

#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

const QString clsVellCaptureSelectionItemWidget::RADIO_BUTTION_STYLESHEET = QStringLiteral(
    "  QRadioButton::indicator:checked { image: url(:/resources/images/radio-button-selected.svg);}  QRadioButton { "
    "color: #030D1A; font-family: 'Open Sans'; font-weight: 500; font-size: 14px;} ");

clsVellCaptureSelectionItemWidget::clsVellCaptureSelectionItemWidget(QPixmap &image, QString text, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);

    m_imageLabel = new clsAspectRatioPixmapLabel(this);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->resize(160, 90);
    m_imageLabel->setPixmap(image);

    m_radioButton = new QRadioButton(text, this);
    m_radioButton->setStyleSheet(RADIO_BUTTION_STYLESHEET);

    layout->addWidget(m_imageLabel);
    layout->addWidget(m_radioButton);
}

QAbstractButton *clsVellCaptureSelectionItemWidget::radioButton() const
{
    return m_radioButton;
}

QLabel *clsVellCaptureSelectionItemWidget::screenshotLabel() const
{
    return m_imageLabel;
}

void clsVellCaptureSelectionItemWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_radioButton->click();
}
