/*
 * Lets a test put a toolbar in place of a working one and look afterwards at what was asked of it.
 * arg turns arguments into QVariants, record logs them and runs a hook, and result or resultOr
 * looks up the answer to return. The method name ties these together: it labels the log entry and
 * is the key of both the stored answer and the hook. One mutex guards all three stores, so a test
 * can read the log while worker threads add to it.
 */
#pragma once

#include <QMetaType>
#include <QMutex>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <type_traits>

#include "ui/toolbar/IMainToolbarWindow.h"

// The one recording toolbar of the tests. Every toolbar operation records its
// name, its arguments and the calling thread, in call order, from any thread;
// results come from setResult, else a default value (the base's own accessors
// answer from the base's state). Qt's own event handlers pass through to
// QDialog and are not recorded.
//
// Arguments are kept as QVariants: values as themselves, pointers (and
// arguments that cannot be copied) as their address, a quintptr; compare them
// with TestToolbar::address(pointer). Reference arguments are recorded with
// the value they had on entry.
class TestToolbar : public IMainToolbarWindow
{
public:
    // One log entry, and also what a hook receives. The hook is given record's local object and
    // not the element in the log, so clearing or growing the log from inside a hook leaves it
    // valid.
    struct Call
    {
        // Compared whole and case-sensitively. The text given to callsTo, setResult or setHook has
        // to be the exact method name; another spelling matches nothing and raises no error.
        QString name;
        // The entries keep their types: a bool stays a bool and an address is a quintptr. Read an
        // enum or a container back with value<T>(), using the type the method declares.
        QVariantList args;
        // Not owned and not kept alive. Compare it with a thread the test still holds, and do not
        // call through it once that thread may have been deleted.
        QThread *thread = nullptr;
    };

    // The base gets null for its five leading arguments; only the parent is passed on. As with
    // other widgets a parent deletes its children, so a toolbar on the stack has to go before its
    // parent does.
    explicit TestToolbar(QWidget *parent = nullptr);
    ~TestToolbar() override;

    // A snapshot: calls recorded after it returns are not in it, and clearCalls does not empty it.
    QList<Call> calls() const;
    // Keeps the call order. A name that was not called gives an empty list, so check the size
    // before taking first().
    QList<Call> callsTo(const QString &name) const;
    // One name per call with repeats kept: init, cleanUp, init gives three entries. It serves to
    // check the order across different methods.
    QStringList callNames() const;
    int callCount(const QString &name) const;
    // Empties the log; stored results and hooks stay. waitForCalls compares with the total in the
    // log, so clearing changes what it waits for: with two calls logged a wait for 2 returns at
    // once, after a clear it needs two more.
    void clearCalls();
    // Runs the calling thread's event loop until name has been called count
    // times in all, or timeoutMs has passed; true when the calls arrived.
    bool waitForCalls(const QString &name, int count = 1, int timeoutMs = 5000) const;

    // What name returns from now on; pointers through address().
    void setResult(const QString &name, const QVariant &value);
    // Makes lookups use the fallback again. Storing an invalid QVariant() is not the same: it
    // counts as an answer, so resultOr returns a default T and does not run the fallback.
    void clearResult(const QString &name);
    // Runs after name's call has been recorded, on the calling thread.
    void setHook(const QString &name, std::function<void(const Call &)> hook);

    // Gives the same number that arg records and that resultOr turns back into a pointer; null
    // becomes 0. With multiple inheritance a base pointer can differ in number from the derived
    // one, so pass the pointer as the type the method declares.
    template <class T>
    static QVariant address(T *pointer)
    {
        return QVariant::fromValue(reinterpret_cast<quintptr>(pointer));
    }

    // The base's state, for tests of what the base itself defines.
    using IMainToolbarWindow::m_classInfo;
    using IMainToolbarWindow::m_collapsedSize;
    using IMainToolbarWindow::m_courseId;
    using IMainToolbarWindow::m_displayMode;
    using IMainToolbarWindow::m_expanded;
    using IMainToolbarWindow::m_expandedSize;
    using IMainToolbarWindow::m_focusFrame;
    using IMainToolbarWindow::m_pendingAnswerEventCount;
    using IMainToolbarWindow::m_svgButtonWindow;
    using IMainToolbarWindow::m_toolsMenu;
    using IMainToolbarWindow::m_userId;

    // Names QDialog outright, which skips any filtering in IMainToolbarWindow. It is public here,
    // so a test can also call it directly.
    bool eventFilter(QObject *watched, QEvent *event) override { return QDialog::eventFilter(watched, event); }

protected:
    // QDialog::event still dispatches to the virtual handlers below, so a mouse or key event sent
    // to the toolbar ends in those overrides.
    bool event(QEvent *event) override { return QDialog::event(event); }
    void mousePressEvent(QMouseEvent *event) override { QDialog::mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { QDialog::mouseReleaseEvent(event); }
    void mouseMoveEvent(QMouseEvent *event) override { QDialog::mouseMoveEvent(event); }
    // QDialog's own key handling stays in force: Escape rejects the dialog, which hides it.
    void keyPressEvent(QKeyEvent *event) override { QDialog::keyPressEvent(event); }
    void paintEvent(QPaintEvent *event) override { QDialog::paintEvent(event); }
    void moveEvent(QMoveEvent *event) override { QDialog::moveEvent(event); }
    void resizeEvent(QResizeEvent *event) override { QDialog::resizeEvent(event); }
    // QDialog answers the closing of a visible dialog with reject(), so the toolbar then finishes
    // with the Rejected result.
    void closeEvent(QCloseEvent *event) override { QDialog::closeEvent(event); }

private:
    // Tells whether T is defined at this point or merely forward-declared. This general case
    // answers false and is chosen when the specialisation below drops out.
    template <class T, class = void>
    struct IsComplete : std::false_type
    {
    };
    // sizeof is ill-formed for an incomplete type, so substitution discards this specialisation
    // for it. The answer is settled once per type at its first use, so a type's header has to come
    // before the first arg call that takes it.
    template <class T>
    struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type
    {
    };

    // Takes the value by reference, so nothing is copied before its type has been examined, and
    // types that cannot be copied or are merely declared can be passed too. The branch is chosen
    // at compile time: a QString is stored as a QString, a clsVellTheme * as the number of its
    // address, and a QPainter as the address of that painter.
    template <class T>
    static QVariant arg(const T &value)
    {
        using V = std::remove_cv_t<T>;
        // Pointers are handled first because they are complete and copyable themselves: further
        // down they would be stored as typed pointers and not as the quintptr that address()
        // gives.
        if constexpr (std::is_pointer_v<V>) {
            return QVariant::fromValue(reinterpret_cast<quintptr>(value));
        } else if constexpr (IsComplete<V>::value) {
            // Nested and not joined to the test above with &&: both traits require a complete
            // type, and a single condition would instantiate them for incomplete ones as well.
            // Default construction is asked for too, as a type held in a QVariant needs it.
            if constexpr (std::is_copy_constructible_v<V> && std::is_default_constructible_v<V>) {
                // Copies now, so a later write to a reference argument does not change the log.
                return QVariant::fromValue(value);
            } else {
                // Identifies the object but tells nothing of its state, and dangles once the
                // object is gone. Tests compare it with address(&object).
                return QVariant::fromValue(reinterpret_cast<quintptr>(&value));
            }
        } else {
            // Types this layer only declares, and ones that cannot be copied.
            return QVariant::fromValue(reinterpret_cast<quintptr>(&value));
        }
    }

    // Belongs before the lookup of a result: the hook has run by the time this returns, so a
    // setResult made inside the hook already counts for the same call.
    void record(const char *name, QVariantList args);
    // Reports success apart from the value, because a stored QVariant may itself be invalid. The
    // copy is made under the lock, so the caller converts it without holding the mutex.
    bool storedResult(const QString &name, QVariant *value) const;

    // T() is value-initialised: without a stored answer an int is 0, a bool false, a QString empty
    // and a pointer null.
    template <class T>
    T result(const char *name) const
    {
        return resultOr<T>(name, [] { return T(); });
    }

    // The fallback is a callable, so its work is done just when nothing was stored. It runs after
    // storedResult has released the mutex and may therefore call recording methods itself.
    template <class T, class Fallback>
    T resultOr(const char *name, Fallback fallback) const
    {
        QVariant value;
        if (!storedResult(QString::fromLatin1(name), &value)) {
            return fallback();
        }
        // A pointer travels as a quintptr, so its stored value has to come from address(). Nobody
        // here owns the object: the test keeps it alive for as long as the toolbar may hand it
        // out.
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<T>(value.value<quintptr>());
        } else {
            // Follows QVariant's conversions: an int 5 stored for a qint64 answer comes back as 5.
            // A value that cannot be converted gives a default T and not the fallback, so a
            // wrongly typed answer fails silently.
            return value.value<T>();
        }
    }

    // Guards the three containers below. It is not recursive, so a method holding it must not call
    // another one that locks it, and hooks run after it has been released. It is mutable because
    // the const readers lock it too.
    mutable QMutex m_recordMutex;
    // Grows in the order in which the threads get the mutex; that is the call order the readers
    // report.
    QList<Call> m_calls;
    // One answer per name: a second setResult replaces the first. A lookup does not use the answer
    // up, so it also serves later calls.
    QMap<QString, QVariant> m_results;
    // One hook per name as well. record copies the function out before running it, so a hook may
    // replace itself through setHook without destroying the code it is running in.
    QMap<QString, std::function<void(const Call &)>> m_hooks;

public:
    // ---- Life cycle and display scaling
    void init() override;
    // From here on parameters are named by position, so a0 corresponds to args[0] and a1 to
    // args[1]. The override keyword keeps the list in step with the base: a signature changed
    // there stops the build here.
    void initQuizResultWindow() override;
    void cleanUpQuizResultWindow() override;
    void cleanUp() override;
    void cleanUpGroups() override;
    void cleanUpEventsQr() override;
    // Thirteen int references. arg copies an int, so an entry holds the numbers passed in and not
    // the addresses of the caller's variables.
    int getDisplayScalingFactorAndUpdateFontSize(int &a0, int &a1, int &a2, int &a3, int &a4, int &a5, int &a6, int &a7,
                                                 int &a8, int &a9, int &a10, int &a11, int &a12) override;
    void updateDisplayScalingFactorAndFontSize() override;

    // ---- Live-event intake: queueing and per-event handlers
    void addWebSocketBinaryMessageIntoQueue(QByteArray a0) override;
    // A QJsonDocument can be copied and is stored whole; read it back with toJsonDocument().
    void addAnswerEventIntoQueue(QJsonDocument a0, bool a1, bool a2) override;
    void processConfidenceEvent(QJsonDocument a0, bool a1) override;
    void processSubmitQuizEvent(QJsonDocument a0, bool a1) override;
    void processGroupAnswerEvent(QJsonDocument a0, bool a1) override;
    void processGroupsStateUpdatedEvent(QJsonDocument a0, bool a1) override;
    void addParticipantJoinedEventIntoQueue(QJsonDocument a0, bool a1) override;
    void processParticipantJoinedEvent(QJsonDocument a0, bool a1) override;
    void processMeetingStartedEvent(QJsonDocument a0, bool a1) override;
    void processMeetingEndedEvent(QJsonDocument a0, bool a1) override;
    void processAttendanceStartedEvent(QJsonDocument a0, bool a1) override;
    void processAttendanceEndedEvent(QJsonDocument a0, bool a1) override;
    void processCourseChannelSubscriptionSucceededEvent(QJsonDocument a0, bool a1) override;
    void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument a0, bool a1) override;
    // Takes its document by const reference while its neighbours take theirs by value. arg deduces
    // the same type for both, so the entry is a QJsonDocument either way.
    void processReactionsEvent(QJsonDocument const &a0, bool a1) override;
    void processQuestionStartEvent(QJsonDocument a0, bool a1) override;
    void processQuestionEndEvent(QJsonDocument a0, bool a1) override;
    void processQuestionUpdateEvent(QJsonDocument a0, bool a1) override;
    void processQuestionGradeEvent(QJsonDocument a0, bool a1) override;
    void processQuizStartEvent(QJsonDocument a0, bool a1) override;
    void processQuizEndEvent(QJsonDocument a0, bool a1) override;
    void addAttendanceEventIntoQueue(QJsonDocument a0) override;
    // Here the document is args[1], as a QString comes first; in the methods above that take a
    // document it is args[0].
    void addPusherEventIntoQueue(QString a0, QJsonDocument a1) override;

    // ---- Small accessors
    QString getCourseId() override;
    QString meetingId() override;
    QString getUserId() override;
    // A test that wants its own object returned stores address(object), not the pointer itself.
    clsVellThemeManager *getThemeManager() override;
    // Returned by value, so an answer is stored with QVariant::fromValue(pixmap), which keeps the
    // type that value<clsUPixmap>() asks for.
    clsUPixmap dequeuePixmap() override;
    bool usesUnifiedClassSession() override;
    void setLaunchDirective(QString a0) override;
    QColor getDividerColor() override;
    bool isClassSessionStarted() override;
    void setClassEndedTime(qint64 a0) override;
    qint64 getClassEndedTime() override;

    // ---- Live-event core processing, pending-event counters and error flags
    void processWebSocketBinaryMessage(QByteArray a0) override;
    void processWebSocketJsonDocument(QJsonDocument a0) override;
    void processAnswerEvent(QJsonDocument a0) override;
    void processAnswerEventOnQuiz(QJsonDocument a0) override;
    void incrementAnswerEventCount(QString a0) override;
    void decrementAnswerEventCount() override;
    void resetAnswerEventCount() override;
    // setResult can supply the returned count and nothing more; the three flags and the string are
    // logged as copies, so a hook cannot reach the caller's variables through the entry.
    int getAnswerEventCount(bool &a0, bool &a1, bool &a2, QString &a3) override;
    void clearNetworkErrorDuringPolling() override;
    void setNetworkErrorDuringPolling() override;
    void clearPusherError() override;
    void setPusherError() override;
    void incrementParticipantJoinedEventCount(QString a0, QString a1) override;
    void decrementParticipantJoinedEventCount() override;
    // This counter is cleared while the answer counter above is reset, and the names given to
    // callCount have to follow that difference.
    void clearParticipantJoinedEventCount() override;
    int getParticipantJoinedEventCount(bool &a0, bool &a1, QString &a2) override;
    void updateParticipantCount(QJsonDocument a0) override;

    // ---- Model updates and course kind
    void updateQuestionTypesForToolbar(bool a0) override;
    bool updatePresentGroupsCount() override;
    bool updateConfidenceRatingSummary(QString a0) override;
    bool updateVotes(QString a0, bool a1) override;
    clsSelectCapture *getSelectCapture() override;
    bool isMobileOnly() override;
    bool isRemoteOnly() override;
    bool isAttendanceOnly() override;
    int getExpandedWidth() override;
    bool hadFatalError() override;
    bool wasClassStartCancelled() override;

    // ---- Tools menu, menus, compare window and window hiding
    bool isToolsMenuReactionSettingOn(QString &a0) override;
    void changeToolsMenuReactionSettingToOff() override;
    void changeToolsMenuReactionSettingToOn() override;
    void changeToolsMenuTimerSettingToHide() override;
    void changeToolsMenuTimerSettingToShow() override;
    void hideToolsMenu() override;
    void hidePollSettingsMenu() override;
    void hideMainMoreMenu() override;
    bool isCompareWindowVisible() override;
    void showCompareWindow(bool a0) override;
    clsVellReactions *getReactions() override;
    void hideAllWindowsOnDialogOpen() override;
    void restoreAllWindowsOnDialogClose() override;

    // ---- UI re-initialisation
    void reInitializeUIs() override;
    bool isUIBuiltForAccessibility() override;
    QWidget *getSvgButtonWindow() override;

    // ---- Toolbar and course handlers
    void showAndRaise() override;
    void showAndRaiseTriggeredBySelectCaptureInAccessibilityMode() override;
    void onSetUserId(QString a0) override;
    // args[1] is the address of the class info and not a copy. To look at its fields use a hook,
    // which runs while the caller is still inside the call.
    void handleStartClass(QString a0, clsVellClassInfo *a1) override;
    void handleContinueStartClass(QString a0) override;
    void handleRespondentCountReset(int a0) override;
    // AnswerBody and the maps are held as values, so later changes to the sender's own copies do
    // not reach the log. a3 and a4 have the same type, and position alone tells them apart.
    void handleRespondentCountChanged(int a0, int a1, AnswerBody a2, QMap<QString, int> a3,
                                      QMap<QString, int> a4) override;
    // Has the same parameter list as handleRespondentCountChanged, so the recorded name is what
    // separates the two. Mixing them up in a test compiles and gives a count of 0.
    void handleRespondentChanged(int a0, int a1, AnswerBody a2, QMap<QString, int> a3, QMap<QString, int> a4) override;
    void handlePresentGroupsCountChanged(int a0, int a1, int a2) override;
    void handleSubmitQuizMap(QMap<QString, QString> a0, int a1) override;
    void handleSubmitQuizCount(int a0) override;
    void handleStartSession() override;
    void handleCreateQuiz() override;
    void handleStartQuizzingQuestions(bool a0) override;
    void handleQuizzingQuestionStartFailure(int a0) override;
    void handleDeferredReturnToQuizzing() override;
    void handlePreAuthoredQuizStarted(int a0, QString a1) override;
    void handlePreAuthoredQuizzingQuestions(bool a0, QString a1) override;
    void handleStopSession(int a0) override;
    void handleBeginPolling() override;
    void handleBeginPollingByType(int a0) override;
    void handleContinuePollingByType() override;
    void handleBeginQuizzingByType(int a0, bool a1) override;
    void handleBeginPreAuthoredQuizzingByType(int a0, bool a1, QString a2) override;
    void handleEndPolling() override;
    void handleStopQuizzingQuestions() override;
    void handleDeferredReturnToPolling() override;
    void handleShowResultsWindow(bool a0, int a1, bool a2) override;
    void handleShowRosterWindow(bool a0, int a1) override;
    void handleShowParticipantsWindow(bool a0, int a1) override;
    void handleSetLocation(bool a0, int a1) override;
    void handleWorkspaceActiveSpaceDidChange() override;
    void handlePollQuestionStartConfirmation(bool a0) override;
    void handlePollQuestionStopConfirmation(bool a0) override;
    void handleQuizzingQuestionStartConfirmation(bool a0) override;
    void handleQuizzingQuestionStopConfirmation(bool a0) override;
    // handleUIRetryDialog further down takes the same two arguments; the recorded name shows which
    // of them was called.
    void handleRetryDialog(clsPollingQuestionWorker *a0, QString a1) override;
    void handleDeferredCleanup() override;
    void handleFatalError(QString a0, QString a1) override;
    void handleQuestionListVisibilityChange(bool a0, int a1) override;
    void handleAccordionResponseVisibilityChange(bool a0, int a1, int a2) override;
    void handleClickSequenceCompleteQuiet() override;
    void handleSendGradeChangedSignalFromPusherEvent() override;
    void handleCompareWindowClosed() override;
    void handleDestroyCompareWindow() override;
    void handleTriggerScreenCaptureWarning() override;
    void handlePollingStartMC() override;
    void handlePollingStartMA() override;
    void handlePollingStartNumeric() override;
    void handlePollingStartSA() override;
    void handlePollingStartTarget() override;
    void handlePollingStop() override;
    void handleToggleStartStopPolling(bool a0, bool a1) override;
    void handleToggleResultsChart() override;
    void handleSelectNextQuestionType() override;
    void handleSelectPreviousQuestionType() override;
    void handleSelectNextQuestionOnResultsChart() override;
    void handleSelectPreviousQuestionOnResultsChart() override;
    void handleHilightNextResponseOnResultsChart() override;
    void handleHilightPreviousResponseOnResultsChart() override;
    void handleSelectNextCorrectAnswer() override;
    void handleSelectExpandToolbar() override;
    void handleSelectCollapseToolbar() override;
    void handleToggleToolbarExpandedState() override;
    void handleQuizzingSetupCancelClicked() override;
    void handleQuizzingV2SetupCancelClicked() override;
    void handleQuizzingWithPreAuthoredSetupCancelClicked() override;
    void handleCreateQuizCompleted(bool a0) override;
    void handleStartPreAuthoredQuizCompleted(bool a0, QString a1) override;
    void handleSessionQuestionEventReceived(QString a0, int a1, bool a2) override;
    void handleSessionQuestionEndEventReceived(QString a0) override;
    void handleSessionSlideEventReceived(QString a0, QString a1) override;
    void handleSessionToggleResultsEventReceived(QString a0) override;
    void handleSessionEndInstructorEventReceived(QString a0, bool a1) override;
    // Names are matched letter by letter, so a test has to use this spelling exactly.
    void handleAllQuestoinImagesDownloadedForResumedSession() override;

    // ---- Menu focus, screens, feature-flag changes, reactions switching, focus frame and tools menu
    void handleMenuLostFocus() override;
    void handleMainMoreMenuLostFocus() override;
    void handleMenuTabPressed(bool a0) override;
    void handleToolsMenuLostFocus() override;
    void handleToolsMenuTabPressed(bool a0) override;
    void handleToolsMenuShown() override;
    void handleToolsMenuHidden() override;
    // A removed screen may be deleted soon afterwards. Treat its logged address as an identity to
    // compare, not as something to dereference later.
    void handleScreenRemoved(QScreen *a0) override;
    void handleSelectCaptureOrSecondFeatureFlagChanged(bool a0, bool a1) override;
    void handleUpdateButtonImageFeatureFlagChanged(bool a0) override;
    void handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool a0) override;
    void handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool a0) override;
    void handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override;
    void updateMultiControllerFeatureFlag() override;
    void handleUpdateRosterAccessColumn() override;
    void handleQuestionTypeComboSelectionChanged(QString a0) override;
    void handleCancelReactionsStateSwitch() override;
    void handleRetryReactionsStateSwitch() override;
    // The enum keeps its own type in the entry; read it with value<Decision::DECIDED_t>().
    void handleDecidedClassResume(Decision::DECIDED_t a0) override;
    void handleResumeReactions() override;
    void updateFocusFrame() override;
    // Shares its name with the overload above, so counts, results and hooks for updateFocusFrame
    // cover both. The arguments tell them apart: none for the first, one address for this one.
    void updateFocusFrame(QWidget *a0) override;
    void hideFocusFrame() override;
    void addMainToolbarToolsActionButton() override;
    // A default QRect() is the null rectangle, with width and height 0. A test that needs real
    // geometry has to store one with setResult.
    QRect getToolsButtonRect() override;
    clsMainToolbarSvgButton *getMainToolsButton() override;
    void addToolsMenuOnMainToolbar() override;
    void reInitializeToolsMenuOnMainToolbar() override;
    void reInitializeCustomCombos() override;
    void resetToolsMenuSettings() override;
    void updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override;

    // ---- Course id, show and hide, animation, buttons, application and screen events
    int onSetCourseId(QString a0) override;
    int continueOnSetCourseId(QString a0) override;
    void onShowHide(bool a0) override;
    void justShowHide(bool a0) override;
    void resetCourseStartDecision() override;
    void onAnimationFrame() override;
    void onExpandToolbar(bool a0) override;
    void onCollapseToolbar() override;
    void onGlobalCursor(QPoint a0) override;
    void onKillAllTooltips() override;
    void handleActionButton(QString a0) override;
    void handleApplicationStateChange(Qt::ApplicationState a0) override;
    void handleApplicationScreenAdded(QScreen *a0) override;
    void handleApplicationScreenRemoved(QScreen *a0) override;
    void handleApplicationPrimaryScreenChange(QScreen *a0) override;
    void handleDesktopWidgetScreenCountChange(int a0) override;
    void handleCountdownTimeout() override;
    void handleMainDuruvButtonClick(bool a0, bool a1) override;
    void handleMainPollingButtonClick() override;
    void handleMainQuizzingButtonClick() override;
    void handleMainAttendeesButtonClick() override;
    void handleMainExitButtonClick() override;
    void handleMainGroupsButtonClick() override;
    void handleMainToolsButtonClick() override;
    void handleMainMoreButtonClick() override;
    void handleMainButtonClicked(int a0) override;
    // The event lives only while it is being handled, so its logged address is of no use
    // afterwards. A hook for this name runs during the call and can still read the position
    // through the pointer.
    void handleForwardedMouseMove(QMouseEvent *a0) override;
    void handleForwardedMousePress(QMouseEvent *a0) override;
    void handleForwardedMouseRelease(QMouseEvent *a0) override;
    void handleMenuSettingChanged(QString a0, QString a1) override;
    void handleMainToolsSettingChanged(QString a0, QString a1) override;
    void handleMainMoreMenuSettingChanged(QString a0, QString a1) override;
    void handleThemeChange(clsVellTheme *a0) override;
    void handleReceivedUserProfile(QString a0, QJsonDocument a1) override;
    void handleNetworkOperationSuspensionCancelled() override;
    void handleAttendanceCountsReceived(int a0, int a1, bool a2, bool a3) override;
    void handleAttendanceSessionGeolocationSuspendChanged(QString a0, QString a1, bool a2) override;
    void handleParticipantsCountsReceived(int a0) override;
    void handleLowerWindowShown() override;
    void handleLowerWindowHidden() override;
    void handleAssertScreenPlacement() override;
    void handleBackToPrevCollapsedPosition() override;
    void handleToolbarExpansionEmitted() override;
    void handleSetToolbarExpansionDone() override;
    void handleClearCodeTriggeredMove() override;
    void handleUIRetryDialog(clsPollingQuestionWorker *a0, QString a1) override;
    void handleDisableStopButton() override;
    void handlePreScreenCapture(bool a0) override;
    void handleScreenCaptureAgain() override;
    void handleScreenCapture(bool a0) override;
    void handlePostScreenCapture(bool a0) override;

    // ---- Course actions and session control
    void handleExitAction() override;
    void handleExitActionConfirmed(bool a0) override;
    void handleResultsButtonEnable(bool a0) override;
    void handleQuizzingResultsButtonEnable(bool a0) override;
    void handleSessionStartStop(int a0) override;
    void handleSocketDisconnectError() override;
    void handleSystemSleep() override;
    void handleSystemWake() override;
    void handlePollQuestionStopRequested(QString a0) override;
    void handleContinuePollQuestionStopRequested() override;
    void handleQuizQuestionStopRequested(QString a0) override;
    void handleAnswersReceived(QString a0, AnswerBody a1, QMap<QString, int> a2, QMap<QString, int> a3,
                               QMap<QString, QString> a4) override;
    // The map's value type is unsigned int, unlike the int maps of handleAnswersReceived. Read it
    // back as QMap<QString, unsigned int>; asking for the int version names another type.
    void handleConfidenceRatingSummaryReceived(QString a0, ConfidenceRatingSummaryBody a1,
                                               QMap<QString, unsigned int> a2) override;
    // The first of seven handlers that start with the same five types: QString, int, QJsonObject,
    // QString, QJsonArray. Two of them, for resumed classes, add an int at args[5], so the
    // argument count narrows down which kind was called but the name decides.
    void handleAllQuestionsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                   QJsonArray a4) override;
    void handleAllQuestionsReceivedForQuizzingAfterReconnection(QString a0, int a1, QJsonObject a2, QString a3,
                                                                QJsonArray a4) override;
    void handleAllParticipantsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3, QJsonArray a4,
                                                      int a5) override;
    void handleActivityAllQuestionsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                           QJsonArray a4, int a5) override;
    void handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString a0, int a1, QJsonObject a2, QString a3,
                                                                        QJsonArray a4) override;
    void handleActivityAllQuestionsReceivedForCommonPart(QString a0, int a1, QJsonObject a2, QString a3,
                                                         QJsonArray a4) override;
    void handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                                      QJsonArray a4) override;
    // Nine arguments. The JSON array is args[2], and the two doubles are args[6] and args[7].
    void handleAllQuestionsReceived(bool a0, QString a1, QJsonArray a2, int a3, QString a4, int a5, double a6,
                                    double a7, bool a8) override;
    // Eleven arguments, with an extra int in front and a second JSON array, so indexes do not
    // carry over from handleAllQuestionsReceived: the arrays are args[3] and args[4], and the
    // doubles args[8] and args[9].
    void handleAllQuestionsStarted(int a0, bool a1, QString a2, QJsonArray a3, QJsonArray a4, int a5, QString a6,
                                   int a7, double a8, double a9, bool a10) override;
    void handleReceivedClassSessionId(QString a0) override;
    void handleUpdatedUserProfile(QJsonDocument a0) override;
    // What gets stored depends on the type: arg copies the settings when they are complete,
    // copyable and default-constructible, and otherwise keeps the address of the caller's object.
    void handleUpdatedCourseSettings(clsVellCourseSettings const &a0) override;
    void handleReceivedClassStatus(QJsonDocument a0) override;
    void handleFailedUserProfile(QString a0) override;
    void handleFailedCourseSettings(QString a0) override;
    void handleFailedClassStatus(QString a0) override;
    void handleFailedClassStatusDueToTimeout(QString a0) override;
    // Only the address is logged. The question may be gone by the time a test reads the entry, so
    // compare it with address(question) and take any fields from a hook.
    void handleQuestionDeletionStarted(clsQuestionResults *a0) override;
    void handleQuestionDeletionCompleted(clsQuestionResults *a0, bool a1) override;
    // The flag comes first and the question second, the reverse of handleQuestionDeletionCompleted
    // above.
    void handleEnterLeaveTargetGrading(bool a0, clsQuestionResults *a1) override;
    void handleShowCompareWindow(int a0, bool a1) override;
    void handleGripperMouseDown(SizeGripperTypes::_GripperType a0) override;
    void handleGripperMouseMove(SizeGripperTypes::_GripperType a0, QPoint a1) override;
    // Here the point is args[1]; a QPoint is stored by value and can be read back with toPoint().
    // The gripper type in args[0] keeps its enum type.
    void handleGripperMouseUp(SizeGripperTypes::_GripperType a0, QPoint a1) override;
    void handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t a0, QString a1, QDateTime a2) override;
    void handleScreenChange() override;
    void handleRestoreToolbarSavedDisplayMode() override;
    void handleRestoreToolbarDefaultDisplayMode() override;
    void handleConfidenceCountdownTimedout() override;
    void handleGroupsModalClosed(bool a0) override;
    void emit_onGroupsStatusChangedToActive() override;
    void handleContinueShowScreenShotIndicatorDlg() override;
    void handleEnableStopQuizButton() override;
    void handleReactionsStateSwitchRequestComplete(bool a0, bool a1) override;
    void handleReactionsStatusReceivedForResume(bool a0) override;
    // The nested list is one argument, so args has a single element. Read it back with
    // value<QList<QList<QString>>>() and not by walking args.
    void handleReactionsConfigRequestComplete(QList<QList<QString>> a0) override;
    void handleReactionsSubscriptionSucceeded() override;
    void handleEscapeKeyPressedOnRosterWindow() override;
    void handleEscapeKeyPressedOnParticipantsWindow() override;

    // ---- Parser threads
    void stopWebSocketBinaryMessageParser() override;
    // Four stop and launch pairs stand in this group. Their names do not mirror each other
    // throughout: stopAnswerEventsThread goes with launchAnswerEventsParser. callNames shows
    // whether a stop came before its launch.
    void launchWebSocketBinaryMessageParser() override;
    void stopAnswerEventsThread() override;
    void launchAnswerEventsParser() override;
    void stopParticipantJoinedEventsThread() override;
    void launchParticipantJoinedEventsParser() override;
    void stopAttendanceEventsThread() override;
    void launchAttendanceEventsParser() override;

    // ---- Window shell and UI building operations
    bool assertScreenPlacement(int a0) override;
    void setExpansionState(bool a0, bool a1) override;
    bool saveRestorePosition(bool a0) override;
    void CourseAssertExistence() override;
    void CourseCreateAndConnect(QString a0, QString a1, bool a2) override;
    void CourseDisconnectAndDelete() override;
    void UpdateLastMouseEvent() override;
    void ReconstructWindowMask(QSize a0) override;
    void captureMouse(int a0) override;
    void releaseMouse() override;
    bool isMouseCaptured() override;
    void setEnabledAllButtons(bool a0) override;
    // The mode is stored as IMainToolbarWindow::MODE_t, so an expected value has to be wrapped
    // with QVariant::fromValue in that type to compare equal.
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t a0, bool a1) override;
    void applyToActionButtons(QString a0, QChar a1) override;
    // Nine arguments, of which six are strings: the rectangle is args[5] and the two colours are
    // args[6] and args[7]. Swapping two of the same type still compiles, so tests should check
    // them by index.
    void addActionButton(QString a0, QString a1, QString a2, QString a3, QString a4, QRect a5, QColor a6, QColor a7,
                         QString a8) override;
    void deleteActionButton(QString a0, QString a1) override;
    // The theme is args[2], an address between strings; calling toString() on it gives digits and
    // not a name.
    void modifyActionButton(QString a0, QString a1, clsVellTheme *a2, QString a3, QString a4, QString a5) override;
    void setupUIElementsForToolbar() override;
    void setupMainToolbarButtons() override;
    void setupUIElementsForToolbarWithNewImage() override;
    void updateUIElementsForToolbarOnImageChange() override;
    void updateUIElementsForToolbarOnGroupsFlagChange() override;
    void updateUIElementsForToolbarOnScreenCaptureFlagChange() override;
    void addAttendanceLocationButton() override;
    void deleteAttendanceLocationButton() override;
    void setSpinnerVisibility() override;
    void setButtonVisibility(QString a0, bool a1) override;
    void adjustCountdownRemaining(int a0) override;
    void applyTheme(clsVellTheme *a0) override;
    // A QPainter cannot be copied, so arg keeps its address: compare with address(&painter). The
    // painter may well be a local of the caller, so nothing should use that address later.
    void drawDivider(QPainter &a0, int a1, int a2) override;
    void changeResizeMode(int a0) override;
    void setCountdownMode(bool a0, int a1) override;
    void setCountdownModeForQuizzing(bool a0, int a1) override;
    void clearExpandedStateFlags() override;
    void saveExpandedState() override;
    bool saveExpandedDisplayMode() override;
    bool restoreExpandedState() override;
    bool restoreExpandedDisplayMode() override;
    void adjustNetworkNotificationBox(QPoint a0) override;
    void resetOpenRetryDelay() override;
    void advanceOpenRetryDelay() override;
    void AssertDialog(clsPollingQuestionWorker *a0) override;
    // Takes a worker pointer as AssertDialog does. Equal addresses in the two entries show that
    // both calls were about the same worker, as long as that worker stays alive between them.
    void DeassertDialog(clsPollingQuestionWorker *a0) override;
    QString captureCurrentScreen(bool a0) override;
    int dumpCapturedScreens() override;
    void resetQuestionData() override;
    void resetQuizQuestionDataOnly() override;
    // a1 is a pointer, so the entry holds where the int lives and not its value. setResult
    // supplies the returned question; a test that also needs the int filled in can write through
    // that address from a hook, after checking it for 0.
    clsQuestionResults *findQuestionByImageId(QString a0, int *a1) override;
    clsQuestionResults *findQuestionByQuestionId(QString a0, int *a1) override;
    clsQuestionResults *findQuizQuestionByImageId(QString a0, int *a1) override;
    clsQuestionResults *findQuizQuestionByQuestionId(QString a0, int *a1) override;
    bool isQuizDisplayMode() override;

    // ---- Session start, polls, menus, screenshots, feature flags, reactions and focus
    void beginClassSession() override;
    void startPollByType(int a0) override;
    void purgeAttendanceInfo() override;
    void hideMainFourRightButtons() override;
    void showMainFourRightButtons() override;
    bool isPositionMovedEnough(QPoint a0, QPoint a1) override;
    void showQuizzingSetup() override;
    void setPreAuthoredQuizActivityId(QString a0) override;
    void showGroupsWindow() override;
    void showMainMoreMenu() override;
    void showToolsMenu() override;
    void startPollingForResumedSession() override;
    void checkScreenChange() override;
    // The two QString references are logged as the text passed in, while the theme pointer is
    // logged as an address.
    void getLabelStyleSheetForTheme(clsVellTheme *a0, QString &a1, QString &a2) override;
    void makePreviousQuestionInCloseState() override;
    // A QPixmap copy shares its pixels with the original, so keeping it in the log is cheap. To
    // check that it is the same picture compare cacheKey(), which an unchanged copy has in common
    // with its source.
    void showScreenShotIndicatorDlg(QPixmap const &a0) override;
    void showScreenShotSelectionDlg() override;
    bool multipleOptionsAvailableForScreenShot() override;
    bool isSelectedAppWindowClosed() override;
    void resetScreenShotSelections() override;
    // Takes the pixmap by non-const reference. The logged copy shares pixels until one side
    // changes and then detaches, so the entry keeps the size from before any scaling.
    void scaleScreenShotToMinimumWidth(QPixmap &a0) override;
    bool isGroupsQuestion() override;
    void adjustPollingActiveLabelsForGroupsQuestion() override;
    bool hasAttendanceLocationButton() override;
    void enableMainQuizButton() override;
    void enableMainPollingButton() override;
    void enableMainGroupsButton() override;
    bool featureFlagSupportForMainTools() override;
    bool isTimerFeatureFlagOn() override;
    bool isReactionFeatureFlagOn() override;
    void updateMainToolbarToolsIcon(bool a0) override;
    void hideAllMenus() override;
    void constructReactions() override;
    void disableReceivingReacions() override;
    void enableReceivingReacions() override;
    void hideWindowsBeforeCapture() override;
    void showWindowsAfterCapture() override;
    void initializeFocusFrame() override;
    // A QSize is stored by value and can be read back with toSize().
    void saveNewSize(QSize a0) override;
};
