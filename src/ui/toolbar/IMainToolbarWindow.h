/*
 * Defines the abstract window that the in-class toolbars derive from: the signals they emit, the
 * operations they must implement and the state they share. The layers below hold it as an
 * IToolbarEventSink, and fromSink() recovers the full interface by a dynamic cast. The event
 * handlers are pure virtual; the base contributes the fields, simple getters over them, the course
 * kind queries and the ForwardPtr holder for types that are only forward-declared. Subclasses work
 * on the protected fields directly, so a field's meaning has to stay the same in both toolbars.
 */
#pragma once

#include <atomic>

#include <QColor>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <type_traits>

#include "api/IToolbarEventSink.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/clsNetworkErrorEvent.h"
#include "util/clsUPixmap.h"

// Only pointers and references to these types are used here, so their names suffice and the GUI
// headers stay out of the files that include this one. The price is that code here cannot call
// their members, delete them or convert them to QWidget or QObject; ForwardPtr below covers the
// cases that need it.
class QLabel;
class QMouseEvent;
class QPainter;
class QTimer;
class QVBoxLayout;
class ActionList;
class Controller;
class IScreenshot;
class IDesignStyle;
class MainWindow;
class clsAnimator;
class clsCustomFocusFrame;
class clsErrorMask;
class clsMainToolbarSvgButton;
class clsMouseTracker;
class clsParticipantsWindow;
class clsPollingQuestionWorker;
class clsQuestionResults;
class clsQuizResultsWindow;
class clsResultsCompare;
class clsResultsWindow;
class clsRosterWindow;
class clsScreenShotQueue;
class clsSelectCapture;
class clsSvgActionButton;
class clsVellClassInfo;
class clsVellCountdownWidget;
class clsVellCourseSession;
class clsVellCourseSettings;
class clsVellCustomCombo;
class clsVellCustomSettingsList;
class clsVellReactions;
class clsVellSizeGripper;
class clsVellSvgButtonToolbar;
class clsVellTheme;
class clsVellThemeManager;
class dlgConfirmResumeClassSession;
class dlgErrorRetryOnTopStartPoll;
class dlgFatalError;

// Enumerations of the GUI layer that toolbar slots take by value; declared
// here with their fixed underlying type and defined where they belong.
namespace SizeGripperTypes {
// The fixed type int gives the enum a known size before its enumerators are seen, so slots can
// take it by value. The full definition must repeat the same underlying type or it will not
// compile, and code that names an enumerator has to include that definition.
enum _GripperType : int;
typedef _GripperType GRIPPER_t;
} // namespace SizeGripperTypes
namespace Decision {
enum DECIDED_t : int;
}

// The floating in-class toolbar (class toolbar or event toolbar) as the GUI
// sees it; the layers below see only its sink. The toolbars derive from it;
// the base keeps the state both share. The operations that work on GUI
// widgets (tools menu, menu focus, window hiding, reactions switching) are
// pure here.
class IMainToolbarWindow : public QDialog, public IToolbarEventSink
{
    Q_OBJECT

public:
    // A pointer to a type this layer only forward-declares. Assigning it where
    // the type is complete also binds the pointee's QObject (if it is one) and
    // how to release it, so the base can still release it or use it as a
    // widget.
    template <class T>
    class ForwardPtr
    {
    public:
        // There is no destructor: a ForwardPtr that goes out of scope or is overwritten leaves its
        // pointee alive, and only release() disposes of it. The owner therefore has to call
        // release(), as the toolbar's destructor does for the tools menu and the focus frame.
        ForwardPtr() = default;
        ForwardPtr(std::nullptr_t) {}
        // A copy would be a second holder with the same release function, and releasing both would
        // dispose of one object twice.
        ForwardPtr(const ForwardPtr &) = delete;
        ForwardPtr &operator=(const ForwardPtr &) = delete;

        // U is deduced from the pointer at the place of assignment, so it may be a class derived
        // from T, and it is U that decides how the object is released later. The pointee held
        // before is dropped, not released; call release() first when it is no longer wanted. A
        // null typed pointer leaves all three fields empty, as nullptr does.
        template <class U>
        ForwardPtr &operator=(U *pointer)
        {
            m_pointer = pointer;
            m_object = nullptr;
            m_release = nullptr;
            if (pointer) {
                // The test needs the complete U, which is why the assignment belongs in a source
                // file that includes the class's header. For a type not derived from QObject the
                // branch is discarded at compile time and m_object stays null.
                if constexpr (std::is_base_of_v<QObject, U>) {
                    m_object = pointer;
                }
                // Taking the address instantiates releaseAs<U> here, where U is complete. The
                // stored function can then be called from code that knows only the forward
                // declaration, such as the base's destructor.
                m_release = &releaseAs<U>;
            }
            return *this;
        }
        // A separate overload because U cannot be deduced from the literal nullptr. It forgets the
        // pointee without releasing it, and release() uses it for just that.
        ForwardPtr &operator=(std::nullptr_t)
        {
            m_pointer = nullptr;
            m_object = nullptr;
            m_release = nullptr;
            return *this;
        }

        // The conversion lets a holder stand where a raw pointer is expected, including in a
        // condition: the event toolbar's onShowHide() tests m_focusFrame this way before hiding
        // it. Going through the arrow still needs the complete type in the calling file, and a
        // null holder is not checked for.
        operator T *() const { return m_pointer; }
        T *operator->() const { return m_pointer; }
        T *get() const { return m_pointer; }
        // The pointee as a QObject, usable where T is incomplete. Null when nothing is held and
        // also when the held type is not a QObject, so a null here does not prove that the holder
        // is empty.
        QObject *object() const { return m_object; }

        // QObjects go through deferred deletion, anything else is deleted;
        // the pointer is cleared either way.
        void release()
        {
            // Both values are copied out first because the assignment below wipes them. With the
            // holder emptied before the release function runs, anything that looks at it during
            // destruction finds null, and a second release() does nothing.
            T *pointer = m_pointer;
            void (*releaseFunction)(T *) = m_release;
            *this = nullptr;
            if (pointer && releaseFunction) {
                releaseFunction(pointer);
            }
        }

    private:
        // Each U gets its own function with the same signature, void (*)(T *), so one field can
        // hold any of them. The cast back to U is valid because operator= stored this function
        // together with a pointer that came from a U.
        template <class U>
        static void releaseAs(T *pointer)
        {
            U *typed = static_cast<U *>(pointer);
            // Only the matching branch is compiled for a given U, so a class without deleteLater()
            // can be held as well. deleteLater() leaves the destruction to the event loop, so an
            // object that asks for its own release from one of its slots is not destroyed under
            // that slot.
            if constexpr (std::is_base_of_v<QObject, U>) {
                typed->deleteLater();
            } else {
                delete typed;
            }
        }

        // These three change together: all are null when empty, otherwise m_pointer and m_release
        // are set, and m_object is set for QObjects only. Setting one alone would make release()
        // skip or misdirect the deletion.
        T *m_pointer = nullptr;
        QObject *m_object = nullptr;
        void (*m_release)(T *) = nullptr;
    };

    // Display mode; each mode but MODE_MAIN and MODE_COLLAPSED goes with the
    // action buttons whose keys begin with its prefix.
    enum MODE_t {
        MODE_MAIN = 0,
        // The event toolbar's poll button enters this mode when motionPollRuns() is false and
        // MODE_POLLACT when it is true, so a click during a poll leads back to the running poll.
        MODE_POLLING = 1,
        MODE_POLLACT = 2,
        // This mode and the next two are what isQuizDisplayMode() counts as a quiz on display; a
        // further quiz mode has to be added there too.
        MODE_QUIZZING = 3,
        MODE_QUIZOPEN = 4,
        MODE_QUIZENDED = 5,
        MODE_ATTENDANCEACT = 6,
        MODE_TARGET = 7,
        MODE_COLLAPSED = 8,
    };
    Q_ENUM(MODE_t)

    // Keys and values of the tools menu, also its visible texts.
    static const QString TOOLS_MENU_TIMER_KEY;
    static const QString TOOLS_MENU_REACTIONS_KEY;
    static const QString TOOLS_MENU_TIMER_VALUE_SHOW;
    static const QString TOOLS_MENU_TIMER_VALUE_HIDE;
    static const QString TOOLS_MENU_REACTIONS_VALUE_ON;
    static const QString TOOLS_MENU_REACTIONS_VALUE_OFF;
    // Vertical gap between the main tools button and the tools menu, in pixels.
    static constexpr int GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU = 5;
    static constexpr int GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU_WITH_TITLEBAR = 39;

    // The results panel's initial confidence countdown, in seconds.
    static constexpr int INITIAL_CONFIDENCE_COUNTDOWN = 5;

    // What the course kind queries ask of the class information's course
    // settings; without class information, every answer is false. Tests
    // install a reader of their own.
    enum class CourseKindQuery { MobileOnly, RemoteOnly, AttendanceOnly };
    // A plain function pointer: a free function or a lambda without captures fits, one with
    // captures does not. The reader is given the QPointer itself, and askCourseKind() calls it
    // only while that pointer is not null.
    typedef bool (*CourseKindReader)(const QPointer<clsVellClassInfo> &classInfo, CourseKindQuery query);
    // One reader serves all toolbars in the process, and its default is set in the source file.
    // Whoever replaces it has to put the former one back, or later queries go on using the
    // replacement; a null reader makes the answers false.
    static CourseKindReader g_courseKindReader;

    IMainToolbarWindow(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                       IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent);
    ~IMainToolbarWindow() override;

    // The full toolbar behind a sink the main window hands out; null for
    // null or for a sink that is not a toolbar.
    static IMainToolbarWindow *fromSink(IToolbarEventSink *sink) { return dynamic_cast<IMainToolbarWindow *>(sink); }
    // The main window's active toolbar (getToolbar()), or null. GUI thread.
    static IMainToolbarWindow *active();

    // The course id under the name the analytics senders use.
    QString courseId() { return getCourseId(); }
    // The course information the toolbar was started with (not owned); null
    // once its owner has released it.
    const QPointer<clsVellClassInfo> &classInfo() const { return m_classInfo; }

    // Qt's handlers that every toolbar overrides.
    bool eventFilter(QObject *watched, QEvent *event) override = 0;

protected:
    // Declared pure again although QDialog has bodies for them, so a toolbar that forgets one
    // cannot be instantiated, instead of silently falling back to the dialog's behaviour. An
    // override can still pass the event on by calling QDialog's version by name.
    bool event(QEvent *event) override = 0;
    void mousePressEvent(QMouseEvent *event) override = 0;
    void mouseReleaseEvent(QMouseEvent *event) override = 0;
    void mouseMoveEvent(QMouseEvent *event) override = 0;
    void keyPressEvent(QKeyEvent *event) override = 0;
    void paintEvent(QPaintEvent *event) override = 0;
    void moveEvent(QMoveEvent *event) override = 0;
    void resizeEvent(QResizeEvent *event) override = 0;
    void closeEvent(QCloseEvent *event) override = 0;

public:
    // ---- Signals, in declaration order.
signals:
    void emitToolbarExpanded();
    void emitToolbarClosing();
    // Carries the index of a released main button. The event toolbar emits it for its poll button
    // after closing the tooltip, but not for index 2, where it opens the tools menu directly.
    void emitButtonClicked(int pVarToolbarButton);
    void on_toolbarScreenChanged();
    void on_startingCourseSession();
    void on_StartPolling(int pollingQuestionType, bool countdownTimer, int timerValue, bool isAnonymous,
                         bool isConfidence, int questionNumber, QString questionId);
    void on_StopPolling();
    void on_CreateQuiz(int questionType, QString quizName, int numberOfQuestions, double pointsForCorrectResp,
                       double pointsPerQuestion, bool isShareResults);
    // Has the arguments of on_StartPolling in the same order, followed by the number of quiz
    // questions and the resumed flag. Several neighbours are of the same type, so a swapped pair
    // such as isAnonymous and isConfidence still compiles.
    void on_StartQuizzing(int pollingQuestionType, bool countdownTimer, int timerValue, bool isAnonymous,
                          bool isConfidence, int questionNumber, QString questionId, int quizNumberOfQuestions,
                          bool isSessionResumed);
    void on_StartPreAuthoredQuizzing(int pollingQuestionType, bool countdownTimer, int timerValue, bool isAnonymous,
                                     bool isConfidence, int questionNumber, QString questionId,
                                     int quizNumberOfQuestions, bool isSessionResumed);
    void on_StopQuizzing();
    void on_startCourseSession(int sessiontype, QString sessionID, QString sessionOther, QString freq,
                               QString serverURL, QString remoteServiceUrl, QString accessToken, QString remoteID);
    void on_finishedWithCourseSession();
    void on_closePollingQuestion();
    void on_closeQuizzingQuestion();
    void on_receivedCourseSettings(QString courseId, clsVellCourseSettings const &courseSettings);
    void on_UIRetryDialog(clsPollingQuestionWorker *worker, QString jsonData);
    void on_changedQuestionData(clsQuestionResults *questionData);
    // The event toolbar emits this on every main button click before it carries out the button's
    // own action, so child actions are told to cancel before a new mode or menu opens.
    void on_cancelChildActions();
    void on_readyToPoll();
    void on_recentlyAwakened();
    void on_keyDownArrow();
    void on_keyUpArrow();
    void on_networkOperationsSuspended();
    void on_networkOperationsResumed();
    void on_resultsWindowShown();
    void on_quizResultsWindowShown();
    void on_resultsWindowHidden();
    void on_quizResultsWindowHidden();
    void on_rosterWindowShown();
    void on_rosterWindowHidden();
    void on_participantsWindowShown();
    void on_participantsWindowHidden();
    void on_assertScreenPlacement();
    void on_backToPrevCollapsedPosition();
    void on_groupsStateUpdateToActive(QString);
    void on_presentGroupsCountUpdateNeeded();
    void on_confidenceRatingSummaryUpdateNeeded(QString);
    void on_reactionsSubscriptionSucceeded();
    // The cloud's first answer to the end the instructor asked for: every
    // request taken (ended), or one failed (the end is tried again).
    void on_classEndAnswered(bool ended);

    // ---- Life cycle and display scaling
public:
    // Set-up that relies on overrides cannot run in the base constructor, where the subclass part
    // does not exist yet and a virtual call would not reach it. It has to be called on the
    // finished object.
    virtual void init() = 0;
    virtual void initQuizResultWindow() = 0;
    virtual void cleanUpQuizResultWindow() = 0;
    virtual void cleanUp() = 0;
    virtual void cleanUpGroups() = 0;
    virtual void cleanUpEventsQr() = 0;
    // Takes thirteen int references, the same number as m_fontSizes has entries. None is named and
    // all have one type, so only the order tells them apart; a caller that swaps two gets no
    // warning.
    virtual int getDisplayScalingFactorAndUpdateFontSize(int &, int &, int &, int &, int &, int &, int &, int &, int &,
                                                         int &, int &, int &, int &) = 0;
    virtual void updateDisplayScalingFactorAndFontSize() = 0;

    // ---- Live-event intake: queueing and per-event handlers
public:
    virtual void processGroupAnswerEvent(QJsonDocument, bool) = 0;
    virtual void processParticipantJoinedEvent(QJsonDocument, bool) = 0;
    virtual void processQuestionUpdateEvent(QJsonDocument, bool) = 0;

    // ---- Small accessors
public:
    QString getCourseId() override { return m_courseId; }
    virtual QString getUserId() { return m_userId; }
    virtual clsVellThemeManager *getThemeManager() { return m_themeManager; }
    virtual clsUPixmap dequeuePixmap() = 0;
    // True for every toolbar that does not override this, because the field behind it is const and
    // initialised to true.
    virtual bool usesUnifiedClassSession() { return m_usesUnifiedClassSession; }
    virtual void setLaunchDirective(QString launchDirective) { m_launchDirective = launchDirective; }
    virtual QColor getDividerColor() { return m_dividerColor; }
    virtual bool isClassSessionStarted() { return m_classSessionStarted; }
    void setClassEndedTime(qint64 classEndedTime) override { m_classEndedTime = classEndedTime; }
    // Milliseconds since the epoch. The constructor puts its own time here, so the value is the
    // toolbar's creation time until another is set, and a non-zero value is no sign that a class
    // has ended.
    virtual qint64 getClassEndedTime() { return m_classEndedTime; }
    // The session of the class the toolbar runs; null between classes.
    clsVellCourseSession *courseSession() const { return m_courseSession; }

    // ---- Live-event core processing, pending-event counters and error flags
public:
    virtual void processAnswerEventOnQuiz(QJsonDocument) = 0;
    void resetAnswerEventCount() override { m_pendingAnswerEventCount = 0; }

    // ---- Model updates and course kind
public:
    virtual void updateQuestionTypesForToolbar(bool) = 0;
    virtual clsSelectCapture *getSelectCapture() { return m_selectCapture; }
    // The answer is worked out anew on every call and nothing is cached. When the class
    // information has been released, this and the two queries below all turn false, so three false
    // answers can mean a course of none of these kinds or no course information at all.
    virtual bool isMobileOnly() { return askCourseKind(CourseKindQuery::MobileOnly); }
    virtual bool isRemoteOnly() { return askCourseKind(CourseKindQuery::RemoteOnly); }
    virtual bool isAttendanceOnly() { return askCourseKind(CourseKindQuery::AttendanceOnly); }
    virtual int getExpandedWidth() = 0;
    virtual bool hadFatalError() { return m_fatalErrorOccurred; }
    virtual bool wasClassStartCancelled() { return m_classStartCancelled; }

    // ---- Tools menu, menus, compare window and window hiding
public:
    virtual void changeToolsMenuReactionSettingToOff() = 0;
    virtual void changeToolsMenuReactionSettingToOn() = 0;
    virtual void changeToolsMenuTimerSettingToHide() = 0;
    virtual void changeToolsMenuTimerSettingToShow() = 0;
    virtual void hideToolsMenu() = 0;
    virtual void hidePollSettingsMenu() = 0;
    virtual void hideMainMoreMenu() = 0;
    virtual bool isCompareWindowVisible() = 0;
    virtual void showCompareWindow(bool) = 0;
    virtual clsVellReactions *getReactions() { return m_reactions; }
    virtual void hideAllWindowsOnDialogOpen() = 0;
    virtual void restoreAllWindowsOnDialogClose() = 0;

    // ---- UI re-initialisation
public:
    virtual void reInitializeUIs() = 0;
    virtual bool isUIBuiltForAccessibility() { return m_uiAccessibilityMode; }
    // clsVellSvgButtonToolbar is incomplete here, so the widget is reached through the QObject
    // recorded at assignment. The result is null when the toolbar was not built with a separate
    // button strip.
    virtual QWidget *getSvgButtonWindow() { return qobject_cast<QWidget *>(m_svgButtonWindow.object()); }
    // The window was built for the keyboard mode: a title bar, its buttons
    // in a strip of their own, the lower windows stacked under it. Its shape,
    // painting and sizes follow what it was built as: a profile that switches
    // the keyboard mode on later changes its focus handling, not its look.
    bool accessibleLayout() const { return m_svgButtonWindow.get() != nullptr; }

    // ---- Toolbar and course handlers
public slots:
    void showAndRaise() override = 0;
    virtual void showAndRaiseTriggeredBySelectCaptureInAccessibilityMode() = 0;
    virtual void onSetUserId(QString pVarUserId) = 0;
    virtual void handleStartClass(QString courseId, clsVellClassInfo *classInfo) = 0;
    virtual void handleContinueStartClass(QString courseId) = 0;
    virtual void handleRespondentCountReset(int questionType) = 0;
    virtual void handleRespondentCountChanged(int respondentCount, int questionType, AnswerBody answerBody,
                                              QMap<QString, int> answers, QMap<QString, int> answersSecond) = 0;
    virtual void handleRespondentChanged(int count, int questionType, AnswerBody answerBody, QMap<QString, int> answers,
                                         QMap<QString, int> answersSecond) = 0;
    virtual void handlePresentGroupsCountChanged(int groupsCount, int respondentCount, int questionType) = 0;
    virtual void handleSubmitQuizMap(QMap<QString, QString> quizMap, int totalSubmittedCount) = 0;
    virtual void handleSubmitQuizCount(int submittedCount) = 0;
    virtual void handleStartSession() = 0;
    virtual void handleCreateQuiz() = 0;
    virtual void handleStartQuizzingQuestions(bool isSessionResumed) = 0;
    // A default argument comes from the static type of the call, not from the override that runs.
    // Through an IMainToolbarWindow pointer stopDelay is therefore 3000 even if a subclass
    // declares another default, so overrides should repeat this value.
    virtual void handleQuizzingQuestionStartFailure(int stopDelay = 3000) = 0;
    virtual void handleDeferredReturnToQuizzing() = 0;
    virtual void handlePreAuthoredQuizStarted(int totalQuestions, QString activityId) = 0;
    virtual void handlePreAuthoredQuizzingQuestions(bool isSessionResumed, QString activityId) = 0;
    virtual void handleStopSession(int stopDelay = 3000) = 0;
    virtual void handleBeginPolling() = 0;
    virtual void handleBeginPollingByType(int questionType) = 0;
    virtual void handleContinuePollingByType() = 0;
    virtual void handleBeginQuizzingByType(int questionType, bool isSessionResumed) = 0;
    virtual void handleBeginPreAuthoredQuizzingByType(int questionType, bool isSessionResumed, QString activityId) = 0;
    virtual void handleEndPolling() = 0;
    virtual void handleStopQuizzingQuestions() = 0;
    virtual void handleDeferredReturnToPolling() = 0;
    virtual void handleShowResultsWindow(bool showResults, int enableResults, bool isQuizzing) = 0;
    virtual void handleShowRosterWindow(bool showRoster, int enableRoster) = 0;
    virtual void handleShowParticipantsWindow(bool showParticipants, int enableParticipants) = 0;
    virtual void handleSetLocation(bool locationRequired, int enableLocation) = 0;
    virtual void handleWorkspaceActiveSpaceDidChange() = 0;
    virtual void handlePollQuestionStartConfirmation(bool startedSuccessfully) = 0;
    virtual void handlePollQuestionStopConfirmation(bool stoppedSuccessfully) = 0;
    virtual void handleQuizzingQuestionStartConfirmation(bool startedSuccessfully) = 0;
    virtual void handleQuizzingQuestionStopConfirmation(bool startedSuccessfully) = 0;
    void handleRetryDialog(clsPollingQuestionWorker *worker, QString jsonData) override = 0;
    void handleDeferredCleanup() override = 0;
    void handleFatalError(QString header, QString body) override = 0;
    virtual void handleQuestionListVisibilityChange(bool questionListVisible, int newWidth) = 0;
    virtual void handleAccordionResponseVisibilityChange(bool responseVisible, int numOfAccordions,
                                                         int heightDelta) = 0;
    virtual void handleClickSequenceCompleteQuiet() = 0;
    virtual void handleSendGradeChangedSignalFromPusherEvent() = 0;
    virtual void handleCompareWindowClosed() = 0;
    virtual void handleDestroyCompareWindow() = 0;
    virtual void handleTriggerScreenCaptureWarning() = 0;
    virtual void handlePollingStartMC() = 0;
    virtual void handlePollingStartMA() = 0;
    virtual void handlePollingStartNumeric() = 0;
    virtual void handlePollingStartSA() = 0;
    virtual void handlePollingStartTarget() = 0;
    virtual void handlePollingStop() = 0;
    virtual void handleToggleStartStopPolling(bool polling, bool isTriggeredFromKeyboard) = 0;
    virtual void handleToggleResultsChart() = 0;
    virtual void handleSelectNextQuestionType() = 0;
    virtual void handleSelectPreviousQuestionType() = 0;
    virtual void handleSelectNextQuestionOnResultsChart() = 0;
    virtual void handleSelectPreviousQuestionOnResultsChart() = 0;
    virtual void handleHilightNextResponseOnResultsChart() = 0;
    virtual void handleHilightPreviousResponseOnResultsChart() = 0;
    virtual void handleSelectNextCorrectAnswer() = 0;
    virtual void handleSelectExpandToolbar() = 0;
    virtual void handleSelectCollapseToolbar() = 0;
    virtual void handleToggleToolbarExpandedState() = 0;
    virtual void handleQuizzingSetupCancelClicked() = 0;
    virtual void handleQuizzingV2SetupCancelClicked() = 0;
    virtual void handleQuizzingWithPreAuthoredSetupCancelClicked() = 0;
    virtual void handleCreateQuizCompleted(bool isError) = 0;
    virtual void handleStartPreAuthoredQuizCompleted(bool isError, QString activityId) = 0;
    virtual void handleSessionQuestionEventReceived(QString sessionId, int questionType, bool isAnonymous) = 0;
    virtual void handleSessionQuestionEndEventReceived(QString sessionId) = 0;
    virtual void handleSessionSlideEventReceived(QString sessionId, QString slideType) = 0;
    virtual void handleSessionToggleResultsEventReceived(QString sessionId) = 0;
    virtual void handleSessionEndInstructorEventReceived(QString sessionId, bool createExitPoll) = 0;
    virtual void handleAllQuestoinImagesDownloadedForResumedSession() = 0;

    // ---- Menu focus, screens, feature-flag changes, reactions switching, focus frame and tools menu
public slots:
    virtual void handleMenuLostFocus() = 0;
    virtual void handleMainMoreMenuLostFocus() = 0;
    virtual void handleMenuTabPressed(bool isBacktab) = 0;
    virtual void handleToolsMenuLostFocus() = 0;
    virtual void handleToolsMenuTabPressed(bool isBacktab) = 0;
    virtual void handleToolsMenuShown() = 0;
    virtual void handleToolsMenuHidden() = 0;
    virtual void handleScreenRemoved(QScreen *screen) = 0;
    virtual void handleSelectCaptureOrSecondFeatureFlagChanged(bool flagValue, bool flagValue2) = 0;
    virtual void handleUpdateButtonImageFeatureFlagChanged(bool flagValue) = 0;
    virtual void handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool flagValue) = 0;
    virtual void handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool flagValue) = 0;
    virtual void handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() = 0;
    virtual void updateMultiControllerFeatureFlag() = 0;
    virtual void handleUpdateRosterAccessColumn() = 0;
    virtual void handleQuestionTypeComboSelectionChanged(QString questionTypeKey) = 0;
    virtual void handleCancelReactionsStateSwitch() = 0;
    virtual void handleRetryReactionsStateSwitch() = 0;
    void handleDecidedClassResume(Decision::DECIDED_t decision) override = 0;
    void handleResumeReactions() override = 0;
    // Two overloads share this name. A subclass that declares only one hides the other for calls
    // on its own type, and a connection by member pointer has to pick one with qOverload.
    void updateFocusFrame() override = 0;
    virtual void updateFocusFrame(QWidget *focusedWidget) = 0;
    void hideFocusFrame() override = 0;

public:
    virtual void addMainToolbarToolsActionButton() = 0;
    virtual QRect getToolsButtonRect() = 0;
    // In the event toolbar this is button 2, the same index that its click handling answers with
    // the tools menu, so moving the button means changing both places.
    virtual clsMainToolbarSvgButton *getMainToolsButton() = 0;
    virtual void addToolsMenuOnMainToolbar() = 0;
    virtual void reInitializeToolsMenuOnMainToolbar() = 0;
    virtual void reInitializeCustomCombos() = 0;
    virtual void resetToolsMenuSettings() = 0;
    virtual void updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() = 0;

    // ---- Course id, show and hide, animation, buttons, application and screen events
protected slots:
    virtual int onSetCourseId(QString pVarCourseId) = 0;
    virtual int continueOnSetCourseId(QString pVarCourseId) = 0;
    // In the event toolbar false hides the window and its focus frame and stops there. True shows
    // it, builds the focus frame on the first show only, and then looks at the launch directive,
    // in that order.
    virtual void onShowHide(bool pVarShow) = 0;
    virtual void justShowHide(bool bShow) = 0;
    virtual void resetCourseStartDecision() = 0;
    virtual void onAnimationFrame() = 0;
    virtual void onExpandToolbar(bool isCloseEvent) = 0;
    virtual void onCollapseToolbar() = 0;
    virtual void onGlobalCursor(QPoint pVarCursorPos) = 0;
    virtual void onKillAllTooltips() = 0;
    virtual void handleActionButton(QString buttonPrefix) = 0;
    virtual void handleApplicationStateChange(Qt::ApplicationState newState) = 0;
    virtual void handleApplicationScreenAdded(QScreen *screen) = 0;
    virtual void handleApplicationScreenRemoved(QScreen *screen) = 0;
    virtual void handleApplicationPrimaryScreenChange(QScreen *primaryScreen) = 0;
    virtual void handleDesktopWidgetScreenCountChange(int screenCount) = 0;
    virtual void handleCountdownTimeout() = 0;
    virtual void handleMainDuruvButtonClick(bool bClickedByUser, bool isCloseEvent) = 0;
    virtual void handleMainPollingButtonClick() = 0;
    virtual void handleMainQuizzingButtonClick() = 0;
    virtual void handleMainAttendeesButtonClick() = 0;
    virtual void handleMainExitButtonClick() = 0;
    virtual void handleMainGroupsButtonClick() = 0;
    virtual void handleMainToolsButtonClick() = 0;
    virtual void handleMainMoreButtonClick() = 0;
    // The index selects a button, and its meaning is the subclass's own. For the event toolbar 0
    // shows the QR dialog, 1 goes to polling, 2 opens the tools menu and 3 starts the exit; other
    // numbers only cancel the child actions.
    virtual void handleMainButtonClicked(int pVarToolbarButton) = 0;
    // The event belongs to whoever forwards it and is valid only during the call. Connect this and
    // the two slots below directly, and copy the position out if it is needed later.
    virtual void handleForwardedMouseMove(QMouseEvent *moveEvent) = 0;
    virtual void handleForwardedMousePress(QMouseEvent *pressEvent) = 0;
    virtual void handleForwardedMouseRelease(QMouseEvent *releaseEvent) = 0;
    virtual void handleMenuSettingChanged(QString settingKey, QString settingValue) = 0;
    virtual void handleMainToolsSettingChanged(QString settingKey, QString settingValue) = 0;
    virtual void handleMainMoreMenuSettingChanged(QString settingKey, QString settingValue) = 0;
    virtual void handleThemeChange(clsVellTheme *newTheme) = 0;
    virtual void handleReceivedUserProfile(QString userId, QJsonDocument userProfile) = 0;
    virtual void handleNetworkOperationSuspensionCancelled() = 0;
    virtual void handleAttendanceCountsReceived(int attendeesCount, int absentCount, bool geolocationSuspended,
                                                bool geolocationSet) = 0;
    virtual void handleAttendanceSessionGeolocationSuspendChanged(QString attendanceId, QString classSessionId,
                                                                  bool geolocationSuspended) = 0;
    virtual void handleParticipantsCountsReceived(int participantsCount) = 0;
    virtual void handleLowerWindowShown() = 0;
    virtual void handleLowerWindowHidden() = 0;
    virtual void handleAssertScreenPlacement() = 0;
    virtual void handleBackToPrevCollapsedPosition() = 0;
    virtual void handleToolbarExpansionEmitted() = 0;
    virtual void handleSetToolbarExpansionDone() = 0;
    virtual void handleClearCodeTriggeredMove() = 0;
    // Takes the same arguments as the signal on_UIRetryDialog, so the two can be connected as they
    // are. The public handleRetryDialog() has this signature too but overrides a function of the
    // base interface.
    virtual void handleUIRetryDialog(clsPollingQuestionWorker *worker, QString jsonData) = 0;
    virtual void handleDisableStopButton() = 0;
    virtual void handlePreScreenCapture(bool isQuizzing = false) = 0;
    virtual void handleScreenCaptureAgain() = 0;
    virtual void handleScreenCapture(bool isQuizzing = false) = 0;
    virtual void handlePostScreenCapture(bool isQuizzing = false) = 0;

    // ---- Course actions and session control
protected slots:
    virtual void handleExitAction() = 0;
    virtual void handleExitActionConfirmed(bool bExitPoll) = 0;
    virtual void handleResultsButtonEnable(bool enable) = 0;
    virtual void handleQuizzingResultsButtonEnable(bool enable) = 0;
    virtual void handleSessionStartStop(int sessionStarting) = 0;
    virtual void handleSocketDisconnectError() = 0;
    virtual void handleSystemSleep() = 0;
    virtual void handleSystemWake() = 0;
    virtual void handlePollQuestionStopRequested(QString questionId) = 0;
    virtual void handleContinuePollQuestionStopRequested() = 0;
    virtual void handleQuizQuestionStopRequested(QString quizId) = 0;
    virtual void handleAnswersReceived(QString questionId, AnswerBody answerBody, QMap<QString, int> answers,
                                       QMap<QString, int> answersSecond, QMap<QString, QString> resultIdMap) = 0;
    virtual void handleConfidenceRatingSummaryReceived(QString questionId,
                                                       ConfidenceRatingSummaryBody confidenceRatingSummaryBody,
                                                       QMap<QString, unsigned int> confidenceRatings) = 0;
    virtual void handleAllQuestionsReceivedForResumedClass(QString activityId, int sessionType,
                                                           QJsonObject activityStatusObj, QString classSessionId,
                                                           QJsonArray questions) = 0;
    virtual void handleAllQuestionsReceivedForQuizzingAfterReconnection(QString activityId, int sessionType,
                                                                        QJsonObject activityStatusObj,
                                                                        QString classSessionId,
                                                                        QJsonArray questions) = 0;
    virtual void handleAllParticipantsReceivedForResumedClass(QString activityId, int sessionType,
                                                              QJsonObject activityStatusObj, QString classSessionId,
                                                              QJsonArray participants, int submittedCount) = 0;
    virtual void handleActivityAllQuestionsReceivedForResumedClass(QString activityId, int sessionType,
                                                                   QJsonObject activityStatusObj,
                                                                   QString classSessionId, QJsonArray questions,
                                                                   int quizType) = 0;
    virtual void handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString activityId, int sessionType,
                                                                                QJsonObject activityStatusObj,
                                                                                QString classSessionId,
                                                                                QJsonArray questions) = 0;
    virtual void handleActivityAllQuestionsReceivedForCommonPart(QString activityId, int sessionType,
                                                                 QJsonObject activityStatusObj, QString classSessionId,
                                                                 QJsonArray questions) = 0;
    virtual void handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString activityId, int sessionType,
                                                                              QJsonObject activityStatusObj,
                                                                              QString classSessionId,
                                                                              QJsonArray questionsConfidences) = 0;
    // pointsPerQuestion comes before pointsForCorrectResp here, the reverse of on_CreateQuiz. Both
    // are double, so passing them in the signal's order compiles and swaps the points. The next
    // handler keeps the same order as this one.
    virtual void handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                            QString quizName, int numberOfQuestions, double pointsPerQuestion,
                                            double pointsForCorrectResp = 0, bool isShareResults = false) = 0;
    virtual void handleAllQuestionsStarted(int quizType, bool isQuizzing, QString activityId, QJsonArray questions,
                                           QJsonArray questionsResults, int questionType, QString quizName,
                                           int numberOfQuestions, double pointsPerQuestion,
                                           double pointsForCorrectResp = 0, bool isShareResults = false) = 0;
    virtual void handleReceivedClassSessionId(QString classSessionId) = 0;
    virtual void handleUpdatedUserProfile(QJsonDocument userProfile) = 0;
    virtual void handleUpdatedCourseSettings(clsVellCourseSettings const &courseSettings) = 0;
    virtual void handleReceivedClassStatus(QJsonDocument classStatusDoc) = 0;
    virtual void handleFailedUserProfile(QString failureInfo) = 0;
    virtual void handleFailedCourseSettings(QString failureInfo) = 0;
    virtual void handleFailedClassStatus(QString failureInfo) = 0;
    virtual void handleFailedClassStatusDueToTimeout(QString failureInfo) = 0;
    virtual void handleQuestionDeletionStarted(clsQuestionResults *questionData) = 0;
    virtual void handleQuestionDeletionCompleted(clsQuestionResults *questionData, bool wasSuccessful) = 0;
    virtual void handleEnterLeaveTargetGrading(bool entering, clsQuestionResults *questionData) = 0;
    virtual void handleShowCompareWindow(int questionNumber, bool isQuestionListViewVisible) = 0;
    virtual void handleGripperMouseDown(SizeGripperTypes::_GripperType whichGripper) = 0;
    virtual void handleGripperMouseMove(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition) = 0;
    virtual void handleGripperMouseUp(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition) = 0;
    // The state type is nested in clsNetworkErrorEvent, and a nested enum cannot be
    // forward-declared from outside its class, which is why this header includes that class in
    // full.
    virtual void handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState,
                                          QString stateDescription, QDateTime stateChangeTime) = 0;
    virtual void handleScreenChange() = 0;
    virtual void handleRestoreToolbarSavedDisplayMode() = 0;
    virtual void handleRestoreToolbarDefaultDisplayMode() = 0;
    virtual void handleConfidenceCountdownTimedout() = 0;
    virtual void handleGroupsModalClosed(bool) = 0;
    virtual void emit_onGroupsStatusChangedToActive() = 0;
    virtual void handleContinueShowScreenShotIndicatorDlg() = 0;
    virtual void handleEnableStopQuizButton() = 0;
    virtual void handleReactionsStateSwitchRequestComplete(bool turningOn, bool success) = 0;
    virtual void handleReactionsStatusReceivedForResume(bool) = 0;
    virtual void handleReactionsConfigRequestComplete(QList<QList<QString>> reactionsConfigData) = 0;
    virtual void handleReactionsSubscriptionSucceeded() = 0;
    virtual void handleEscapeKeyPressedOnRosterWindow() = 0;
    virtual void handleEscapeKeyPressedOnParticipantsWindow() = 0;

    // ---- Parser threads
public:
    virtual void stopWebSocketBinaryMessageParser() = 0;
    virtual void launchWebSocketBinaryMessageParser() = 0;
    virtual void stopAnswerEventsThread() = 0;
    virtual void launchAnswerEventsParser() = 0;
    virtual void stopParticipantJoinedEventsThread() = 0;
    virtual void launchParticipantJoinedEventsParser() = 0;
    virtual void stopAttendanceEventsThread() = 0;
    virtual void launchAttendanceEventsParser() = 0;

    // ---- Window shell and UI building operations
public:
    virtual bool assertScreenPlacement(int) = 0;
    virtual void setExpansionState(bool, bool) = 0;
    virtual bool saveRestorePosition(bool) = 0;
    virtual void CourseAssertExistence() = 0;
    virtual void CourseCreateAndConnect(QString, QString, bool) = 0;
    virtual void CourseDisconnectAndDelete() = 0;
    virtual void UpdateLastMouseEvent() = 0;
    virtual void ReconstructWindowMask(QSize) = 0;
    virtual void captureMouse(int) = 0;
    virtual void releaseMouse() = 0;
    virtual bool isMouseCaptured() { return m_mouseCaptured; }
    virtual void setEnabledAllButtons(bool) = 0;
    virtual void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t, bool) = 0;
    virtual void applyToActionButtons(QString, QChar) = 0;
    // Five strings, a rectangle, two colours and one more string, none of them named here. The
    // compiler cannot tell the strings apart, so read an implementation before adding a call.
    virtual void addActionButton(QString, QString, QString, QString, QString, QRect, QColor, QColor, QString) = 0;
    virtual void deleteActionButton(QString, QString) = 0;
    virtual void modifyActionButton(QString, QString, clsVellTheme *, QString, QString, QString) = 0;
    virtual void setupUIElementsForToolbar() = 0;
    virtual void setupMainToolbarButtons() = 0;
    virtual void setupUIElementsForToolbarWithNewImage() = 0;
    virtual void updateUIElementsForToolbarOnImageChange() = 0;
    virtual void updateUIElementsForToolbarOnGroupsFlagChange() = 0;
    virtual void updateUIElementsForToolbarOnScreenCaptureFlagChange() = 0;
    virtual void addAttendanceLocationButton() = 0;
    virtual void deleteAttendanceLocationButton() = 0;
    virtual void setSpinnerVisibility() = 0;
    virtual void setButtonVisibility(QString, bool) = 0;
    virtual void adjustCountdownRemaining(int) = 0;
    virtual void applyTheme(clsVellTheme *) = 0;
    virtual void drawDivider(QPainter &, int, int) = 0;
    virtual void changeResizeMode(int) = 0;
    virtual void setCountdownMode(bool, int) = 0;
    virtual void setCountdownModeForQuizzing(bool, int) = 0;
    virtual void clearExpandedStateFlags() = 0;
    virtual void saveExpandedState() = 0;
    virtual bool saveExpandedDisplayMode() = 0;
    virtual bool restoreExpandedState() = 0;
    virtual bool restoreExpandedDisplayMode() = 0;
    virtual void adjustNetworkNotificationBox(QPoint) = 0;
    virtual void resetOpenRetryDelay() = 0;
    virtual void advanceOpenRetryDelay() = 0;
    virtual void AssertDialog(clsPollingQuestionWorker *) = 0;
    virtual void DeassertDialog(clsPollingQuestionWorker *) = 0;
    virtual QString captureCurrentScreen(bool) = 0;
    virtual int dumpCapturedScreens() = 0;
    virtual void resetQuestionData() = 0;
    virtual void resetQuizQuestionDataOnly() = 0;
    virtual clsQuestionResults *findQuestionByImageId(QString, int *) = 0;
    virtual clsQuestionResults *findQuestionByQuestionId(QString, int *) = 0;
    virtual clsQuestionResults *findQuizQuestionByImageId(QString, int *) = 0;
    virtual clsQuestionResults *findQuizQuestionByQuestionId(QString, int *) = 0;
    virtual bool isQuizDisplayMode()
    {
        // Goes by the mode on display, not by m_isQuizzing: with MODE_QUIZENDED up the answer is
        // true, with MODE_TARGET or MODE_COLLAPSED it is false even while a quiz is running.
        return m_displayMode == MODE_QUIZZING || m_displayMode == MODE_QUIZOPEN || m_displayMode == MODE_QUIZENDED;
    }

    // ---- Session start, polls, menus, screenshots, feature flags, reactions and focus
public:
    virtual void beginClassSession() = 0;
    virtual void startPollByType(int) = 0;
    virtual void purgeAttendanceInfo() = 0;
    virtual void hideMainFourRightButtons() = 0;
    virtual void showMainFourRightButtons() = 0;
    virtual bool isPositionMovedEnough(QPoint, QPoint) = 0;
    virtual void showQuizzingSetup() = 0;
    virtual void setPreAuthoredQuizActivityId(QString) = 0;
    virtual void showGroupsWindow() = 0;
    virtual void showMainMoreMenu() = 0;
    virtual void showToolsMenu() = 0;
    virtual void startPollingForResumedSession() = 0;
    virtual void checkScreenChange() = 0;
    virtual void getLabelStyleSheetForTheme(clsVellTheme *, QString &, QString &) = 0;
    virtual void makePreviousQuestionInCloseState() = 0;
    virtual void showScreenShotIndicatorDlg(QPixmap const &) = 0;
    virtual void showScreenShotSelectionDlg() = 0;
    virtual bool multipleOptionsAvailableForScreenShot() = 0;
    virtual bool isSelectedAppWindowClosed() = 0;
    virtual void resetScreenShotSelections() = 0;
    virtual void scaleScreenShotToMinimumWidth(QPixmap &) = 0;
    virtual bool isGroupsQuestion() = 0;
    virtual void adjustPollingActiveLabelsForGroupsQuestion() = 0;
    virtual bool hasAttendanceLocationButton() = 0;
    virtual void enableMainQuizButton() = 0;
    virtual void enableMainPollingButton() = 0;
    virtual void enableMainGroupsButton() = 0;
    virtual bool featureFlagSupportForMainTools() = 0;
    virtual bool isTimerFeatureFlagOn() = 0;
    virtual bool isReactionFeatureFlagOn() = 0;
    virtual void updateMainToolbarToolsIcon(bool) = 0;
    virtual void hideAllMenus() = 0;
    virtual void constructReactions() = 0;
    virtual void disableReceivingReacions() = 0;
    virtual void enableReceivingReacions() = 0;
    virtual void hideWindowsBeforeCapture() = 0;
    virtual void showWindowsAfterCapture() = 0;
    // Has an empty body instead of being pure, so a toolbar without a focus frame need not
    // override it. m_focusFrame can then stay null, which is why users of the frame test it first.
    virtual void initializeFocusFrame() {}
    virtual void saveNewSize(QSize) = 0;

    // The session's questions, as the compare window hands them to its own
    // results window.
    QList<clsQuestionResults *> *sessionQuestions() { return &m_questions; }

protected:
    // The tests run left to right and stop at the first that fails: no class information, or no
    // reader installed, gives false without a call. A reader can therefore rely on a non-null
    // pointer when it is called from here.
    bool askCourseKind(CourseKindQuery query)
    {
        return !m_classInfo.isNull() && g_courseKindReader && g_courseKindReader(m_classInfo, query);
    }

    // ---- State both toolbars keep, in declaration order.
    QList<clsQuestionResults *> m_questions;
    bool m_uiElementsCreated = false;
    bool m_newButtonImagesInUse = false;
    bool m_v2ScreenCaptureFeatureFlag = false;
    // The event toolbar's isTimerFeatureFlagOn() and isReactionFeatureFlagOn() return the two
    // m_event flags below, not this pair, so setting a flag here leaves its answers unchanged.
    bool m_timerFeatureFlag = false;
    bool m_reactionsFeatureFlag = false;
    bool m_eventTimerFeatureFlag = false;                  // set by the event toolbar's set-up
    bool m_eventReactionsFeatureFlag = false;              // set by the event toolbar's set-up
    std::atomic<bool> m_multiControllerFeatureFlag{false}; // read by the live channel's gates
    // Members are initialised in the order they are declared, whatever the constructor's list
    // says. That list follows this order from m_actionList to m_uiAccessibilityMode; moving a
    // field means moving its entry as well, or compilers may warn, and an initialiser that read
    // another field could find it unset.
    ActionList *m_actionList = nullptr;                    // not owned
    Controller *m_controller = nullptr;                    // not owned
    IScreenshot *m_screenshot = nullptr;                   // not owned
    IDesignStyle *m_designStyle = nullptr;                 // not owned
    bool m_overrideCursorSet = false;
    QPoint m_dragOffset;
    QPoint m_dragStartGlobal;
    QPoint m_collapseReferencePosition;
    bool m_collapsedByMainButton = false;
    QPoint m_prevCollapsedPosition;
    // Needed because a default QPoint is (0, 0), which is also a real screen position; the point
    // alone cannot show whether one was stored.
    bool m_prevCollapsedPositionValid = false;
    bool m_prevCollapsedPositionSettled = true;
    QSize m_collapsedSize;
    QSize m_expandedSize;
    int m_mainRowHeight = 0; // the toolbar constructors set it
    bool m_movedSinceCollapse = false;
    QPoint m_prevPosition;
    bool m_movedSincePrevPosition = false;
    bool m_lowerWindowShown = false;
    int m_codeTriggerMoveCount = 0;
    int m_resizeGripperState = 0;
    QTimer *m_animationTimer = nullptr;
    // A plain pointer that is not cleared by itself when the session is deleted; whoever deletes
    // the session has to set it to null, since courseSession() promises null between classes.
    clsVellCourseSession *m_courseSession = nullptr;
    clsMouseTracker *m_mouseTracker = nullptr;
    // Not owned: the main window releases it at the next course start, which
    // may come while this toolbar still runs the course.
    QPointer<clsVellClassInfo> m_classInfo;
    QString m_baseFrequency = QStringLiteral("AA");
    bool m_courseAttendanceEnabled = false;
    bool m_courseAttendanceRequireLocation = false;
    QJsonObject m_courseAttendanceGeolocation;
    bool m_locationAttendanceSuspended = false;
    QVBoxLayout *m_layout = nullptr;
    // Doubles as the layout flag: accessibleLayout() is true exactly while this is set. Creating
    // or dropping the strip therefore also changes what code that asks for the layout will size
    // and paint.
    ForwardPtr<clsVellSvgButtonToolbar> m_svgButtonWindow;
    QSize m_newResize;
    bool m_resizePending = false;
    clsResultsWindow *m_resultsWindow = nullptr;
    int m_heightAboveLowerWindow = 0;
    // The event toolbar's restoreLowerWindowDefaultSizes() sets this and
    // m_lastQuizResultsWindowSize to 472 by 375 and m_lastRosterWindowSize to 630 by 500. Until a
    // size is stored, the three are invalid QSizes of -1 by -1.
    QSize m_lastResultsWindowSize;
    clsVellSizeGripper *m_rightGripper = nullptr;
    clsVellSizeGripper *m_bottomGripper = nullptr;
    clsVellSizeGripper *m_cornerGripper = nullptr;
    clsQuizResultsWindow *m_quizResultsWindow = nullptr;
    QSize m_lastQuizResultsWindowSize;
    clsRosterWindow *m_rosterWindow = nullptr;
    clsParticipantsWindow *m_participantsWindow = nullptr;
    QSize m_lastRosterWindowSize;
    QPainterPath m_windowPath;
    QRegion m_resultsResizeRegionH;
    QRegion m_resultsResizeRegionV;
    QRegion m_resultsResizeRegionD;
    int m_resultsResizeMode = 0; // 0 none, 1 horizontal, 2 vertical, 3 diagonal
    QRegion m_quizResultsResizeRegionH;
    QRegion m_quizResultsResizeRegionV;
    QRegion m_quizResultsResizeRegionD;
    int m_quizResultsResizeMode = 0;
    QString m_themeName;
    clsVellTheme *m_currentTheme = nullptr;
    bool m_currentThemeApplied = false;
    clsVellThemeManager *m_themeManager = nullptr; // the toolbar constructors create it
    // A caller whose try succeeds has to unlock it on every path out, because a lock left behind
    // makes each later try fail, and that work is then skipped without any error.
    QMutex m_globalCursorMutex;                    // only tried, never waited on
    bool m_mouseMoved = false;
    qint64 m_lastMouseEventTime = 0;
    bool m_mouseCaptured = false;
    int m_mouseCaptureType = 0; // 1 move, 2 resize
    MODE_t m_displayMode = MODE_MAIN;
    MODE_t m_displayModeBeforeScreenChange = MODE_MAIN;
    int m_screenIndex = -1;
    int m_applicationActive = 1;
    const bool m_usesUnifiedClassSession = true;
    QString m_launchDirective;
    // QMap keeps its keys sorted, so the buttons of one mode prefix lie next to each other. Look
    // up with value() or find(): operator[] on a missing key inserts a null button that later
    // loops would meet.
    QMap<QString, clsSvgActionButton *> m_actionButtons;
    clsVellCustomCombo *m_questionTypeCombo = nullptr;
    clsVellCountdownWidget *m_pollCountdownWidget = nullptr;
    bool m_isCountdownTimerTriggeredStop = false;
    bool m_isButtonTriggeredStop = false;
    QList<QWidget *> m_pollingRowWidgets;
    QList<QWidget *> m_quizzingRowWidgets;
    QLabel *m_pollHeaderLabel = nullptr;
    QLabel *m_responsesLabel = nullptr;
    QMap<QString, int> m_quizQuestionIndexMap;
    QMap<QString, QString> m_submitQuizMap;
    int m_submittedQuizCount = 0;
    // With int keys the map runs in numeric order, 2 before 10. The maps keyed by QString sort as
    // text, where "10" comes before "2", so numeric order should not be taken from them.
    QMap<int, QString> m_quizQuestionIdByNumber;
    QMap<QString, int> m_quizAnswerCountMap;
    clsVellCustomSettingsList *m_settingsMenu = nullptr;
    clsVellCustomSettingsList *m_mainMoreMenu = nullptr;
    // The only one of the three menus here that the base releases itself; m_settingsMenu and
    // m_mainMoreMenu are plain pointers that its destructor does not touch. Assign it where
    // clsVellCustomSettingsList is complete, so that the right release function is bound.
    ForwardPtr<clsVellCustomSettingsList> m_toolsMenu;
    QRegion m_dragExcludedRegion;
    QRegion m_mainButtonRegion;
    clsSvgActionButton *m_mainButton = nullptr;
    bool m_expanded = true;
    int m_toolbarExpansionDoneCount = 0;
    bool m_resultsVisible = false;
    bool m_quizResultsVisible = false;
    bool m_rosterVisible = false;
    bool m_participantsVisible = false;
    bool m_useAnimation = false;
    int m_animationState = 0;
    int m_animationFramesPerSecond = 0;
    int m_animationFrame = 0;
    int m_animationTargetWidth = 0;
    int m_animationStep = 0;
    double m_animationStepFactor = 0;
    clsAnimator *m_mainButtonAnimator = nullptr;
    clsAnimator *m_pollingButtonAnimator = nullptr;
    clsAnimator *m_quizzingButtonAnimator = nullptr;
    clsAnimator *m_locationButtonAnimator = nullptr;
    clsAnimator *m_bluetoothButtonAnimator = nullptr;
    bool m_isPolling = false;
    bool m_isPollStarting = false;
    // Read by the live-event queues' producers and the vote collection.
    std::atomic<bool> m_isQuizzing{false};
    // A plain bool next to the atomic m_isQuizzing: that flag may be read from other threads,
    // while this one and m_isPolling may not as long as another thread can write them.
    bool m_isQuizStarting = false;
    qint64 m_classEndedTime = 0; // the construction time until a class ends
    int m_openRetryDelay = 0;
    int m_openRetryDelayPrevious = 0;
    int m_openRetryCount = 0;
    QMutex m_sessionStartStopMutex;
    QString m_courseId;
    QString m_resumedMeetingId;
    QString m_classStatusText;
    QMutex m_postCaptureMutex;
    QString m_currentImageId;
    QString m_currentQuestionId;
    QString m_currentQuizImageId;
    QString m_currentQuizQuestionId;
    int m_currentQuestionNumber = 0;
    bool m_newPixmapCaptured = false;
    bool m_isQuizzingCapture = false;
    // Clearing or overwriting a list of pointers frees the list's storage, not the questions. If
    // one question is in more than one of m_questions, this list and m_quizQuestions, it must be
    // deleted once and taken out of each.
    QList<clsQuestionResults *> m_resumedClassQuestions;
    QList<clsQuestionResults *> m_quizQuestions;
    QMap<QString, int> m_questionMapForGradePusherEvent;
    QTimer *m_gradeChangedSignalTimer = nullptr; // the toolbar constructors create it
    QString m_userId;
    QJsonDocument m_userProfile;
    QString m_classSessionId;
    int m_courseStartDecision = 0;
    START_CLASS_t m_startClassOption = START_CLASS_NONE;
    QColor m_mainBackgroundColor;
    QColor m_pollingBackgroundColor;
    QColor m_dividerColor;
    clsScreenShotQueue *m_pollScreenShotQueue = nullptr;
    clsScreenShotQueue *m_quizScreenShotQueue = nullptr;
    dlgErrorRetryOnTopStartPoll *m_retryDialog = nullptr;
    dlgFatalError *m_fatalErrorDialog = nullptr;
    dlgConfirmResumeClassSession *m_confirmResumeDialog = nullptr;
    clsErrorMask *m_errorMask = nullptr;
    qint64 m_lastDebugClickTime = 0;
    int m_debugClickCount = 0;
    clsResultsCompare *m_compareWindow = nullptr;
    QDialog *m_quizzingV2Setup = nullptr;
    QDialog *m_quizzingSetup = nullptr;
    QDialog *m_quizzingWithPreAuthoredSetup = nullptr;
    QDialog *m_groupsModal = nullptr;
    // The event toolbar casts this to eventsQrModal on a click of button 0. A null pointer or
    // another dialog type makes the cast null and nothing is shown, but a deleted dialog would
    // still be read, so the field must be set to null when the dialog goes.
    QDialog *m_eventsQrModal = nullptr;
    bool m_classSessionStarted = false;
    bool m_isQuizzingResumed = false;
    bool m_isPreAuthoredQuizzing = false;
    QRect m_gripperStartGeometry;
    int m_displayScalingFactor = 0;
    // As many defaults as getDisplayScalingFactorAndUpdateFontSize() has int references. Positions
    // count: index 1 holds the largest, 22, and index 7 the smallest, 11, so a new size belongs at
    // the end unless every use by index is changed as well.
    int m_fontSizes[13] = {12, 22, 14, 13, 12, 13, 16, 11, 16, 12, 12, 17, 14};
    int m_smallFontSize = 9;
    int m_largeFontSize = 22;
    int m_pendingAnswerEventCount = 0;
    QMap<QString, QMap<QString, QString>> m_remoteVotesByQuestion;
    QString m_stoppingQuestionId;
    int m_stoppingQuestionType = 0;
    int m_confidenceCountdown = 0;
    clsSelectCapture *m_selectCapture = nullptr;
    bool m_askCaptureSelection = false;
    // Qt deletes a QScreen when the screen is disconnected, and the QPointer then turns null by
    // itself. Test it before each use rather than once at selection.
    QPointer<QScreen> m_selectedCaptureScreen;
    // Unlike the screen above, a window id is only a number: it does not change when the window
    // closes, so it can outlive its window. It starts at 0, before a window has been selected.
    quintptr m_selectedCaptureWindowId = 0;
    QString m_selectedCaptureName;
    QWidget *m_screenFlash = nullptr;
    QWidget *m_screenCaptureIndicator = nullptr;
    bool m_showScreenShotSelectionDialogPollStart = false;
    bool m_showScreenCaptureIndicator = false;
    MainWindow *m_mainWindow = nullptr; // not owned
    // Starts as the class-wide constant of 5 seconds but is a field, so one toolbar can change its
    // starting value without affecting another.
    int m_confidenceCountdownStart = INITIAL_CONFIDENCE_COUNTDOWN;
    QMap<QString, QString> m_questionTypeSelectionMap;
    bool m_groupsModalClosed = false;
    bool m_fatalErrorOccurred = false;
    bool m_classStartCancelled = false;
    clsVellReactions *m_reactions = nullptr;
    bool m_ignoreNextReactionsChange = false;
    // Released by the base's destructor. The event toolbar initialises it on the first show and
    // checks it before hiding, because a hide can come before any show.
    ForwardPtr<clsCustomFocusFrame> m_focusFrame;
    bool m_uiAccessibilityMode = false;
    char m_savedDisplayMode = 0;
    QString m_savedActionButtonState;
    // This and the flags below are the saved counterparts of m_expanded and the visibility flags
    // of the lower windows. They start false although m_expanded starts true, so a restore without
    // a save before it would read a collapsed toolbar with no window open.
    bool m_savedExpanded = false;
    bool m_savedResultsVisible = false;
    bool m_savedQuizResultsVisible = false;
    bool m_savedRosterVisible = false;
    bool m_savedParticipantsVisible = false;
};

// The class toolbar's published pointer. clsMainToolbarWindow derives from this
// class, so clsMainToolbarWindow::g_singleton keeps its name for every caller;
// null while no class toolbar exists. Read and written on the GUI thread.
class clsMainToolbarWindowStatics
{
public:
    // A static member declared in a base is found through the derived class's name, so
    // clsMainToolbarWindow::g_singleton and this are the same variable. It does not own the
    // toolbar and is not cleared automatically; whoever destroys the toolbar has to reset it. It
    // stands for the class toolbar alone, so code that must work with either kind should ask
    // IMainToolbarWindow::active().
    static IMainToolbarWindow *g_singleton;
};
