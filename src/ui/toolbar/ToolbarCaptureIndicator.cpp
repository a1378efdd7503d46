/*
 * Fills the thumbnail indicator after a capture, places it by the toolbar and closes it after a
 * set time. Without a flash, show does all of this at once. With one, show only starts the flash
 * and its timers, and the receiver of flashDone has to call continueAfterFlash, which places and
 * shows the indicator. m_v2Flash carries the chosen design from the first half to the second.
 */
#include "ui/toolbar/ToolbarCaptureIndicator.h"

#include "capturecode/ScreenCaptureIndicator.h"
#include "capturecode/ScreenFlash.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "util/qxlog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// The pointers are kept as given and only tested for null, so the objects must outlive this one.
ToolbarCaptureIndicator::ToolbarCaptureIndicator(QWidget *toolbar, ScreenCaptureIndicator *indicator,
                                                 ScreenFlash *flash, const ToolbarCaptureSource *source,
                                                 QObject *parent)
    : QObject(parent)
    , m_toolbar(toolbar)
    , m_indicator(indicator)
    , m_flash(flash)
    , m_source(source)
    , m_flashSolidMs(ScreenFlash::SCREEN_FLASH_DURATION_MS)
    , m_flashFadeOutMs(ScreenFlash::SCREEN_FLASH_FADE_OUT_DURATION_MS)
{
    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] {
        if (m_indicator)
            m_indicator->close();
    });
}

void ToolbarCaptureIndicator::setFlashTimesMs(int solidMs, int fadeOutMs)
{
    m_flashSolidMs = solidMs;
    m_flashFadeOutMs = fadeOutMs;
}

QPoint ToolbarCaptureIndicator::placement(const QRect &toolbar, const QSize &indicator, int availableBottom,
                                          bool alignRight)
{
    const int below = toolbar.top() + SCREENSHOT_INDICATOR_OFFSET_Y;
    // With an available bottom of 1079 and an indicator 200 high, a toolbar top of 100 gives y =
    // 160, since 360 fits. A top of 900 would end at 1160, so y becomes 700.
    const int y = below + indicator.height() <= availableBottom ? below : toolbar.top() - indicator.height();
    // QRect::right() is left + width - 1. A toolbar at 100, 400 wide, has right 499; an indicator
    // 150 wide then starts at 349 and its last column is 498.
    const int x = alignRight ? toolbar.right() - indicator.width() : toolbar.left() + SCREENSHOT_INDICATOR_OFFSET_X;
    return {x, y};
}

QRect ToolbarCaptureIndicator::screenGeometry(bool available) const
{
    QScreen *screen = m_toolbar ? m_toolbar->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // An empty QRect has bottom -1, so for a toolbar at top 100 placement picks the spot above it.
    if (!screen)
        return {};
    return available ? screen->availableGeometry() : screen->geometry();
}

void ToolbarCaptureIndicator::showFor(int durationMs)
{
    m_indicator->show();
    m_closeTimer.start(durationMs);
}

void ToolbarCaptureIndicator::show(const QPixmap &picture, bool v2Flash)
{
    if (!m_indicator) {
        qCDebug(qxCategory).noquote() << "showScreenShotIndicatorDlg"
                                      << "Unexptectd null";
        return;
    }
    m_v2Flash = v2Flash;
    m_indicator->setScreenShotImage(picture);
    // A selected screen takes precedence over a window. With neither, the name is not set here.
    if (m_source && m_source->selectedScreen())
        m_indicator->setScreenShotName(m_source->selectedScreen()->name(), false);
    else if (m_source && m_source->selectedWindowId() != 0)
        m_indicator->setScreenShotName(m_source->selectedWindowName(), true);

    const QRect toolbar = m_toolbar ? m_toolbar->geometry() : QRect();
    // Without a flash widget the second design falls through to the direct path below, and
    // flashDone is not emitted.
    if (v2Flash && m_flash) {
        const QRect full = screenGeometry(false);
        m_flash->show();
        m_flash->move(full.topLeft());
        m_flash->resize(full.size());
        m_flash->setColor(QColor(255, 255, 255, 255));
        m_flash->show();
        qCDebug(qxCategory).noquote() << "m_screenFlashWindow->pos()=" << m_flash->pos()
                                      << ", m_screenFlashWindow->size()=" << m_flash->size();
        // With times of 10 and 5 the fade starts at 10 ms, and the close and flashDone are due at
        // 15 ms. The first two timers are dropped if the flash is destroyed.
        const int doneMs = m_flashSolidMs + m_flashFadeOutMs;
        QTimer::singleShot(m_flashSolidMs, m_flash, &ScreenFlash::fadeOut);
        QTimer::singleShot(doneMs, m_flash, &ScreenFlash::close);
        QTimer::singleShot(doneMs, this, &ToolbarCaptureIndicator::flashDone);
        return;
    }

    m_indicator->move(placement(toolbar, m_indicator->size(), screenGeometry(true).bottom(), false));
    // The indicator has been moved by now even if it isn't wanted; a null source counts as not
    // wanted.
    if (!m_source || !m_source->showIndicator())
        return;
    m_indicator->useNormalSize();
    showFor(m_durationMs);
}

void ToolbarCaptureIndicator::continueAfterFlash()
{
    if (!m_indicator) {
        qCDebug(qxCategory).noquote() << "handleContinueShowScreenShotIndicatorDlg"
                                      << "Unexptectd null";
        return;
    }
    const QRect toolbar = m_toolbar ? m_toolbar->geometry() : QRect();
    m_indicator->move(placement(toolbar, m_indicator->size(), screenGeometry(true).bottom(), true));
    // A wanted thumbnail gets normal size. An unwanted one still appears small after a flash, but
    // not at all if the last show() was without v2Flash.
    if (m_source && m_source->showIndicator())
        m_indicator->useNormalSize();
    else if (m_v2Flash)
        m_indicator->useSmallSize();
    else
        return;
    showFor(m_durationMs);
}
