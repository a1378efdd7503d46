/*
 * Adds a corner close button to a window and shows it only when no title bar is drawn. An event
 * filter on the window does the work: each show asks again about title bars and places the button,
 * and each resize places it anew. The window owns both the button and the filter object.
 */
#include "ui/customcontrols/WindowCloseCorner.h"

#include "platforms/X11Connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QToolButton>
#include <QWidget>

namespace {

const QLatin1String kXcbPlatform("xcb");
// Platforms that show windows without any decoration.
const QLatin1String kUndecoratedPlatforms[] = {QLatin1String("offscreen"), QLatin1String("minimal")};

// The 12px radius is half of BUTTON_SIZE (24), which makes the button a circle; change the two
// together.
const QString kCloseButtonStyle = QStringLiteral(
    "QToolButton { border: 1px solid #B0B0B0; border-radius: 12px; background-color: #F2F2F2; color: #333333;"
    " font-family: 'Open Sans'; font-size: 13px; font-weight: 600; }"
    "QToolButton:hover { background-color: #FFFFFF; border-color: #851EA1; color: #851EA1; }"
    "QToolButton:pressed { background-color: #851EA1; border-color: #851EA1; color: #FFFFFF; }");

} // namespace

// Call it before the window is shown: the button starts hidden, and only a Show event of the
// window can reveal it.
QAbstractButton *WindowCloseCorner::attach(QWidget *window)
{
    auto *button = new QToolButton(window);
    button->setObjectName(QStringLiteral("windowCloseCorner"));
    button->setText(QStringLiteral("\u2715"));
    button->setAccessibleName(QObject::tr("Close"));
    button->setToolTip(QObject::tr("Close"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(BUTTON_SIZE, BUTTON_SIZE);
    button->setStyleSheet(kCloseButtonStyle);
    button->hide();
    QObject::connect(button, &QAbstractButton::clicked, window, &QWidget::close);
    // The window owns this object as its child, so no pointer to it needs keeping.
    new WindowCloseCorner(window, button);
    return button;
}

// Only xcb needs a question at run time. Other platforms count as decorated unless listed, so
// "offscreen" gives false and an unlisted name gives true.
bool WindowCloseCorner::titleBarsDrawn()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == kXcbPlatform)
        return X11Connection::windowManagerRunning(qgetenv("DISPLAY"));
    for (const QLatin1String &undecorated : kUndecoratedPlatforms) {
        if (platform == undecorated)
            return false;
    }
    return true;
}

WindowCloseCorner::WindowCloseCorner(QWidget *window, QAbstractButton *button)
    : QObject(window)
    , m_window(window)
    , m_button(button)
{
    window->installEventFilter(this);
}

void WindowCloseCorner::place()
{
    // In a window 400 wide the left edge lands at 400 - 24 - 6 = 370, with 6 above. Raising keeps
    // the button over siblings added after it.
    m_button->move(m_window->width() - BUTTON_SIZE - BUTTON_MARGIN, BUTTON_MARGIN);
    m_button->raise();
}

bool WindowCloseCorner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            m_button->setVisible(!titleBarsDrawn());
            place();
        } else if (event->type() == QEvent::Resize) {
            place();
        }
    }
    return QObject::eventFilter(watched, event);
}
