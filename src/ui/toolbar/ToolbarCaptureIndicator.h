#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

class QWidget;
class ScreenCaptureIndicator;
class ScreenFlash;
class ToolbarCaptureSource;

// The confirmation after a poll capture: the thumbnail indicator beside the
// toolbar and, in the second capture design, a white flash over the
// toolbar's screen first. Both toolbars keep one; their indicator
// operations delegate here. GUI thread only.
class ToolbarCaptureIndicator : public QObject
{
    Q_OBJECT

public:
    static constexpr int SCREENSHOT_INDICATOR_OFFSET_X = 80;
    static constexpr int SCREENSHOT_INDICATOR_OFFSET_Y = 60;
    static constexpr int SCREENSHOT_INDICATOR_DURATION_MS = 3000;

    // The indicator and the flash are not owned and may be null; source
    // gives the name line and whether the thumbnail is wanted.
    ToolbarCaptureIndicator(QWidget *toolbar, ScreenCaptureIndicator *indicator, ScreenFlash *flash,
                            const ToolbarCaptureSource *source, QObject *parent = nullptr);

    // Where the indicator goes: 60 below the toolbar's top edge, or above the
    // toolbar when it would pass the bottom of the available area; left at
    // the toolbar's left + 80, or with alignRight one pixel inside its right
    // edge.
    static QPoint placement(const QRect &toolbar, const QSize &indicator, int availableBottom, bool alignRight);

    // After a capture (the picture may be null). v2Flash: the second design.
    void show(const QPixmap &picture, bool v2Flash);
    // The indicator's second half after the flash.
    void continueAfterFlash();

    // Tests shorten these.
    void setDurationMs(int ms) { m_durationMs = ms; }
    void setFlashTimesMs(int solidMs, int fadeOutMs);

signals:
    // 700 ms after a flash started: the toolbar's
    // handleContinueShowScreenShotIndicatorDlg delegates to continueAfterFlash().
    void flashDone();

private:
    QRect screenGeometry(bool available) const;
    void showFor(int durationMs);

    QWidget *m_toolbar;
    ScreenCaptureIndicator *m_indicator;
    ScreenFlash *m_flash;
    const ToolbarCaptureSource *m_source;
    bool m_v2Flash = false;
    // One close timer: a later showing is not closed early by an earlier one.
    QTimer m_closeTimer;
    int m_durationMs = SCREENSHOT_INDICATOR_DURATION_MS;
    int m_flashSolidMs;
    int m_flashFadeOutMs;
};
