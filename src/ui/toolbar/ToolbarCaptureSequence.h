#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class IScreenshot;
class QWidget;
class ToolbarCaptureSource;
class clsQuestionResults;
class clsScreenShotQueue;
class clsUPixmap;

// What the capture sequence asks of the toolbar it runs for.
class IToolbarCaptureHost
{
public:
    virtual ~IToolbarCaptureHost() = default;
    // The toolbar window: hidden during a poll capture, and its screen is
    // grabbed when nothing was chosen.
    virtual QWidget *captureWindow() = 0;
    // The main window's flag: the capture source can be chosen.
    virtual bool selectCaptureScreenFeatureFlag() = 0;
    // The main window's capture controller; null when the window is gone.
    virtual QPixmap captureApplicationWindow(quint32 windowId) = 0;
    // The grab step of a quiz's or a poll's capture begins: the toolbar's
    // quiz flag follows it, so that answers count for the activity started.
    virtual void captureKindChanged(bool isQuizzing) = 0;
    virtual void hideWindowsBeforeCapture() = 0;
    virtual void showWindowsAfterCapture() = 0;
    virtual void updateFocusFrame() = 0;
    // A poll picture was queued: record its question (makePollQuestion).
    virtual void addPollQuestion(const clsUPixmap &picture) = 0;
    // A quiz capture: bring the quiz questions into the running state
    // (prepareQuizQuestions), on the retry also with the current type.
    virtual void prepareQuizQuestions(bool setCurrentQuestionType) = 0;
    // The capture is over: hand the question lists to the results windows.
    virtual void passQuestionListUpdate(bool isQuizzing) = 0;
    virtual void showScreenShotIndicatorDlg(const QPixmap &picture) = 0;
    // The poll goes on to the class session (handleContinuePollingByType).
    virtual void continuePollingByType() = 0;
};

// The settings a new poll question record takes over.
struct CaptureQuestionSettings
{
    int number = 0;
    QString name;
    bool anonymous = false;
    bool confidence = false;
    int type = 0;
    // The class toolbar copies its course's setting; the event toolbar none.
    std::optional<bool> shortAnswerCaseSensitive;
};

// A poll's question image: the toolbar hides itself and its floating
// windows, waits, grabs the chosen screen, the chosen window or its own
// screen, tags the picture with the capture's id, queues it for the question
// worker, records the question, comes back and confirms the capture. A quiz
// runs the same steps at once without a grab. Both toolbars keep one; their
// capture slots delegate to start/preCapture/capture/captureAgain/
// postCapture.
//
// GUI thread only; the steps are chained by single-shot timers and the
// screen grab's answer with this object as context. One capture at a time: a start while one is in flight
// is refused (empty id) rather than waited for, since the GUI thread itself
// would have to wait.
class ToolbarCaptureSequence : public QObject
{
    Q_OBJECT

public:
    // The one retry after a failed grab.
    static constexpr int RETRY_DELAY_MS = 1000;
    static constexpr int APP_SCREENSHOT_MIN_WIDTH = 750;

    // None owned; queue and source may be null (nothing queued; the
    // toolbar's screen is grabbed).
    ToolbarCaptureSequence(IToolbarCaptureHost *host, IScreenshot *screenshot, clsScreenShotQueue *queue,
                           ToolbarCaptureSource *source, QObject *parent = nullptr);

    // captureCurrentScreen: the capture's id for a poll (the pre-capture
    // step follows on the next idle turn); for a quiz the whole sequence
    // runs now and the id is empty. Empty too when refused.
    QString start(bool isQuizzing);
    void preCapture(bool isQuizzing);
    void capture(bool isQuizzing);
    void captureAgain();
    void postCapture(bool isQuizzing);

    bool inProgress() const { return m_inProgress; }
    QString captureId() const { return m_captureId; }
    bool isQuizzingCapture() const { return m_isQuizzingCapture; }
    void setRetryDelayMs(int ms) { m_retryDelayMs = ms; }

    // Window captures narrower than minWidth are widened, aspect kept.
    static void scaleToMinimumWidth(QPixmap &picture, int minWidth = APP_SCREENSHOT_MIN_WIDTH);
    // The running poll question of a capture, without parent.
    static clsQuestionResults *makePollQuestion(const clsUPixmap &picture, const CaptureQuestionSettings &settings);
    // Puts every quiz question into the running state with the session's
    // activity id (when there is a session) and, if given, the question
    // type; returns the next quiz question index (count + 1).
    static int prepareQuizQuestions(const QList<clsQuestionResults *> &questions,
                                    const std::optional<QString> &activityId, const std::optional<int> &questionType);
    // Saves and empties the queue as "capture-<yyyyMMdd-HHmmss>-NNN.png" in
    // folder (empty: the current folder); returns the files written.
    static int dumpCapturedScreens(clsScreenShotQueue *queue, const QDateTime &now = QDateTime::currentDateTime(),
                                   const QString &folder = QString());

private:
    // The chosen screen, the chosen window or the toolbar's screen, handed
    // to then with false when the grab failed; the screens come later.
    void grab(const std::function<void(bool ok, clsUPixmap &picture)> &then);
    void handOver(clsUPixmap &picture);
    void finish(const QPixmap &picture, bool isQuizzing);

    IToolbarCaptureHost *m_host;
    IScreenshot *m_screenshot;
    clsScreenShotQueue *m_queue;
    ToolbarCaptureSource *m_source;
    bool m_inProgress = false;
    QString m_captureId;
    bool m_isQuizzingCapture = false;
    int m_retryDelayMs = RETRY_DELAY_MS;
};
