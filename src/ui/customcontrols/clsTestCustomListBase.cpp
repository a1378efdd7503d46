/*
 * Sets up a keyboard-test popup as a frameless topmost dialog, positions it on request and logs
 * each key press before acting on Escape. The topmost state and the window flags change together,
 * at construction and on later switches.
 */
#include "ui/customcontrols/clsTestCustomListBase.h"

#include <QDebug>
#include <QKeyEvent>

namespace {

const char *const kTestListKeyPressSignature = "virtual void clsTestCustomListBase::keyPressEvent(QKeyEvent *)";

constexpr Qt::WindowFlags kTestListTopmostFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

} // namespace

clsTestCustomListBase::clsTestCustomListBase(QWidget *owner, QDialog *parent)
    : QDialog(parent, Qt::WindowFlags())
    , m_ownerWidget(owner)
{
    setAttribute(Qt::WA_MouseTracking, true);
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::StrongFocus);
    m_isTopmost = true;
    setWindowFlags(kTestListTopmostFlags);
    setAttribute(Qt::WA_NoSystemBackground, true);
}

void clsTestCustomListBase::setTopmost(bool topmost)
{
    m_isTopmost = topmost;
    // Qt hides a widget when its window flags change, so a list already on screen needs show()
    // again after this.
    setWindowFlags(topmost ? kTestListTopmostFlags : Qt::WindowFlags());
    setAttribute(Qt::WA_NoSystemBackground, topmost);
}

void clsTestCustomListBase::placeList(QPoint point)
{
    move(point);
}

void clsTestCustomListBase::placeOverlapped(QRect anchor)
{
    // Uses the current width, so size the list first. Anchor left 300, width 80, bottom 79 and a
    // 200-wide list give (140, 67).
    move(anchor.left() + anchor.width() / 2 - width(), anchor.bottom() - 12);
}

void clsTestCustomListBase::keyPressEvent(QKeyEvent *event)
{
    // The key is in hex here, decimal below: Escape reads 1000000, then 16777216.
    qDebug().noquote() << kTestListKeyPressSignature << event->count()
                       << QString::asprintf("%x", static_cast<unsigned>(event->key())) << event->modifiers();
    qDebug().noquote() << kTestListKeyPressSignature << "event=" << event;
    qDebug().noquote() << kTestListKeyPressSignature << QStringLiteral("event->key()=%1").arg(event->key());

    if (event->key() == Qt::Key_Escape)
        hide();
    // The plain widget handling: Escape does not reject the dialog and Return
    // presses no default button.
    QWidget::keyPressEvent(event);
}
