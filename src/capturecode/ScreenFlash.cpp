/*
 * Covers an area with solid white and then clears it by animating the colour property from opaque
 * to fully transparent white. show() makes it white and visible, fadeOut() starts the animation,
 * whose steps arrive in setColor and become style sheets, and close() hides the widget for reuse.
 * The fade itself hides nothing: the widget stays up, transparent, until close() is called.
 */
#include "capturecode/ScreenFlash.h"

#include "platforms/PMNotifier.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyle>

namespace {

const QString kFlashDialogStyleSheet = QStringLiteral(
    "QDialog { background:#ffffff; border:1px solid #D8D8D8; } QLabel { font-family: 'Open Sans'; color: #030D1A;} "
    "QPushButton { background-color: white; border: none; } ");

} // namespace

ScreenFlash::ScreenFlash(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setupForm();
    setStyleSheet(kFlashDialogStyleSheet);
    PMNotifier::getInstance()->raisePopupLevel(winId(), 2);
    // The animation finds the property by this name at run time, so it must match the Q_PROPERTY
    // declaration; the compiler does not check it.
    m_animation = new QPropertyAnimation(this, "color", this);
}

ScreenFlash::~ScreenFlash() = default;

void ScreenFlash::setupForm()
{
    setObjectName(QStringLiteral("ScreenFlash"));
    setWindowTitle(QCoreApplication::translate("ScreenFlash", "Dialog"));
    resize(190, 188);
    setMinimumSize(190, 38);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ScreenFlash::setColor(QColor colour)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "setColor";
    m_color = colour;
    if (colour.alpha() != 0) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "set background-color to " << colour;
        // No alpha in the style: any visible colour paints opaque.
        setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                          .arg(colour.red())
                          .arg(colour.green())
                          .arg(colour.blue()));
    } else {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "set background to transparent";
        setStyleSheet(QStringLiteral("background: transparent;"));
    }
}

bool ScreenFlash::close()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "close";
    // Kept for the next flash, as the capture indicator is.
    hide();
    return true;
}

void ScreenFlash::show()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "show";
    // Overwrites the transparent background that the last step of an earlier fade leaves behind.
    setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    QDialog::show();
}

void ScreenFlash::fadeOut()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "fadeOut";
    // A second call during a fade neither restarts nor lengthens it; a duration set meanwhile
    // counts from the next fade.
    if (m_animation->state() == QAbstractAnimation::Running)
        return;
    m_animation->setDuration(m_fadeOutDurationMs);
    m_animation->setStartValue(QColor(255, 255, 255, 255));
    // Alpha 0 at the end is what takes setColor into its transparent branch.
    m_animation->setEndValue(QColor(255, 255, 255, 0));
    m_animation->start();
}

void ScreenFlash::paintEvent(QPaintEvent * /*event*/)
{
    // The style sheet paints the background; the painter draws nothing.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(palette().brush(foregroundRole()), style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this)));
    painter.setBrush(palette().brush(backgroundRole()));
}
