/*
 * Draws a frameless window holding a message and a close button, and passes a click on that button
 * on as a signal without hiding itself. setMessage() only stores the text and asks for a repaint;
 * paintEvent() then decides whether it is one line or two. Colours are looked up at each paint,
 * but the close image only once, in the constructor, so a later theme change reaches the colours
 * and not the image.
 */
#include "ui/customcontrols/clsNotificationBox.h"

#include "platforms/PMNotifier.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"

#include <QDebug>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStringList>

const QString clsNotificationBox::CLOSE_BUTTON_IMAGE_KEY = QStringLiteral("images/enabled/x-close-white");

namespace {

// Null when no toolbar is active, when it has no theme manager or when that manager has no current
// theme, so callers need a fallback.
clsVellTheme *noticeActiveToolbarTheme()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *manager = toolbar ? toolbar->getThemeManager() : nullptr;
    return manager ? manager->getCurrent() : nullptr;
}

} // namespace

QColor clsNotificationBox::themeColor(const QString &key)
{
    if (clsVellTheme *theme = noticeActiveToolbarTheme())
        return theme->getColor(key);
    // The shared tables must be filled before they are read. A key missing from them gives
    // transparent.
    clsVellTheme::initializeCommon();
    return clsVellTheme::g_commonColors.value(key, QColor(Qt::transparent));
}

QString clsNotificationBox::themeResource(const QString &key)
{
    if (clsVellTheme *theme = noticeActiveToolbarTheme())
        return theme->getResource(key);
    clsVellTheme::initializeCommon();
    return clsVellTheme::g_commonResources.value(key, QString::fromLatin1(clsVellTheme::RESOURCE_NOT_FOUND_PATH));
}

clsNotificationBox::clsNotificationBox(QWidget *parent)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_font(QStringLiteral("Open Sans"), 16, 600, false)
    , m_textRect(POSITION_TEXT_LINE1_X, POSITION_TEXT_LINE1_Y, SIZE_TEXT_LINE_WIDTH, SIZE_TEXT_LINE_HEIGHT)
    , m_line1Rect(POSITION_TEXT_LINE1_X, POSITION_TEXT_LINE1_Y, SIZE_TEXT_LINE_WIDTH, SIZE_TEXT_LINE_HEIGHT)
    , m_line2Rect(POSITION_TEXT_LINE2_X, POSITION_TEXT_LINE2_Y, SIZE_TEXT_LINE_WIDTH, SIZE_TEXT_LINE_HEIGHT)
{
    Q_UNUSED(parent);
    resize(SIZE_WINDOW_WIDTH, SIZE_WINDOW_HEIGHT);

    m_closeButton = new clsSvgActionButton(this, themeResource(CLOSE_BUTTON_IMAGE_KEY));
    const QRect closeRect(SIZE_WINDOW_WIDTH - 12 - SIZE_CLOSE_BTN_WIDTH, 12, SIZE_CLOSE_BTN_WIDTH,
                          SIZE_CLOSE_BTN_HEIGHT);
    // setRect() moves the button and sets the area its image is painted in, but leaves the
    // widget's size alone, so setGeometry() follows with the same rectangle. Its left edge is 480
    // - 12 - 24 = 444, which leaves 12 pixels to the right and above.
    m_closeButton->setRect(closeRect);
    m_closeButton->setGeometry(closeRect);
    m_closeButton->setEnabled(true);
    connect(m_closeButton, &QAbstractButton::clicked, this, &clsNotificationBox::handleCloseRequest);
}

clsNotificationBox::~clsNotificationBox()
{
    // Out of the child list, so that the button outlives this destructor
    // until the event loop releases it.
    m_closeButton->setParent(nullptr);
    m_closeButton->deleteLater();
}

void clsNotificationBox::setMessage(QString message)
{
    m_message = message;
    update();
}

void clsNotificationBox::handleCloseRequest(bool checked)
{
    Q_UNUSED(checked);
    qDebug() << "handleCloseRequest";
    emit on_closeRequested();
}

void clsNotificationBox::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QBrush background(themeColor(QStringLiteral("network/notification/background")));
        painter.setBrush(background);
        painter.setBackground(background);
        painter.drawRoundedRect(QRectF(0, 0, width(), height()), 3.0, 3.0);

        painter.setBrush(Qt::NoBrush);
        painter.setFont(m_font);
        painter.setPen(themeColor(QStringLiteral("network/notification/text")));
        // Empty parts are dropped before counting: "A\n\nB" gives two parts, drawn on a line each,
        // while "A\n" gives one and the whole message goes into m_textRect. Parts after the second
        // are not drawn.
        const QStringList parts = m_message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (parts.size() < 2) {
            painter.drawText(m_textRect, Qt::AlignCenter, m_message);
        } else {
            painter.drawText(m_line1Rect, Qt::AlignCenter, parts.at(0));
            painter.drawText(m_line2Rect, Qt::AlignCenter, parts.at(1));
        }
    }
    QWidget::paintEvent(event);
}

void clsNotificationBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // winId() creates the native window if there is none yet, so there is a handle to raise.
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
    event->accept();
}
