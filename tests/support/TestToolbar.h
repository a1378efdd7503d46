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
    struct Call
    {
        QString name;
        QVariantList args;
        QThread *thread = nullptr;
    };

    explicit TestToolbar(QWidget *parent = nullptr);
    ~TestToolbar() override;

    QList<Call> calls() const;
    QList<Call> callsTo(const QString &name) const;
    QStringList callNames() const;
    int callCount(const QString &name) const;
    void clearCalls();
    // Runs the calling thread's event loop until name has been called count
    // times in all, or timeoutMs has passed; true when the calls arrived.
    bool waitForCalls(const QString &name, int count = 1, int timeoutMs = 5000) const;

    // What name returns from now on; pointers through address().
    void setResult(const QString &name, const QVariant &value);
    void clearResult(const QString &name);
    // Runs after name's call has been recorded, on the calling thread.
    void setHook(const QString &name, std::function<void(const Call &)> hook);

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

    bool eventFilter(QObject *watched, QEvent *event) override { return QDialog::eventFilter(watched, event); }

protected:
    bool event(QEvent *event) override { return QDialog::event(event); }
    void mousePressEvent(QMouseEvent *event) override { QDialog::mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { QDialog::mouseReleaseEvent(event); }
    void mouseMoveEvent(QMouseEvent *event) override { QDialog::mouseMoveEvent(event); }
    void keyPressEvent(QKeyEvent *event) override { QDialog::keyPressEvent(event); }
    void paintEvent(QPaintEvent *event) override { QDialog::paintEvent(event); }
    void moveEvent(QMoveEvent *event) override { QDialog::moveEvent(event); }
    void resizeEvent(QResizeEvent *event) override { QDialog::resizeEvent(event); }
    void closeEvent(QCloseEvent *event) override { QDialog::closeEvent(event); }

private:
    template <class T, class = void>
    struct IsComplete : std::false_type
    {
    };
    template <class T>
    struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type
    {
    };

    template <class T>
    static QVariant arg(const T &value)
    {
        using V = std::remove_cv_t<T>;
        if constexpr (std::is_pointer_v<V>) {
            return QVariant::fromValue(reinterpret_cast<quintptr>(value));
        } else if constexpr (IsComplete<V>::value) {
            if constexpr (std::is_copy_constructible_v<V> && std::is_default_constructible_v<V>) {
                return QVariant::fromValue(value);
            } else {
                return QVariant::fromValue(reinterpret_cast<quintptr>(&value));
            }
        } else {
            // Types this layer only declares, and ones that cannot be copied.
            return QVariant::fromValue(reinterpret_cast<quintptr>(&value));
        }
    }

    void record(const char *name, QVariantList args);
    bool storedResult(const QString &name, QVariant *value) const;

    template <class T>
    T result(const char *name) const
    {
        return resultOr<T>(name, [] { return T(); });
    }

    template <class T, class Fallback>
    T resultOr(const char *name, Fallback fallback) const
    {
        QVariant value;
        if (!storedResult(QString::fromLatin1(name), &value)) {
            return fallback();
        }
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<T>(value.value<quintptr>());
        } else {
            return value.value<T>();
        }
    }

    mutable QMutex m_recordMutex;
    QList<Call> m_calls;
    QMap<QString, QVariant> m_results;
    QMap<QString, std::function<void(const Call &)>> m_hooks;

public:
    // ---- Life cycle and display scaling
    void init() override { record("init", {}); }
    void initQuizResultWindow() override { record("initQuizResultWindow", {}); }
    void cleanUpQuizResultWindow() override { record("cleanUpQuizResultWindow", {}); }
    void cleanUp() override { record("cleanUp", {}); }
    void cleanUpGroups() override { record("cleanUpGroups", {}); }
    void cleanUpEventsQr() override { record("cleanUpEventsQr", {}); }
    int getDisplayScalingFactorAndUpdateFontSize(int &a0, int &a1, int &a2, int &a3, int &a4, int &a5, int &a6, int &a7,
                                                 int &a8, int &a9, int &a10, int &a11, int &a12) override
    {
        record("getDisplayScalingFactorAndUpdateFontSize",
               {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5), arg(a6), arg(a7), arg(a8), arg(a9), arg(a10),
                arg(a11), arg(a12)});
        return result<int>("getDisplayScalingFactorAndUpdateFontSize");
    }
    void updateDisplayScalingFactorAndFontSize() override { record("updateDisplayScalingFactorAndFontSize", {}); }

    // ---- Live-event intake: queueing and per-event handlers
    void addWebSocketBinaryMessageIntoQueue(QByteArray a0) override
    {
        record("addWebSocketBinaryMessageIntoQueue", {arg(a0)});
    }
    void addAnswerEventIntoQueue(QJsonDocument a0, bool a1, bool a2) override
    {
        record("addAnswerEventIntoQueue", {arg(a0), arg(a1), arg(a2)});
    }
    void processConfidenceEvent(QJsonDocument a0, bool a1) override
    {
        record("processConfidenceEvent", {arg(a0), arg(a1)});
    }
    void processSubmitQuizEvent(QJsonDocument a0, bool a1) override
    {
        record("processSubmitQuizEvent", {arg(a0), arg(a1)});
    }
    void processGroupAnswerEvent(QJsonDocument a0, bool a1) override
    {
        record("processGroupAnswerEvent", {arg(a0), arg(a1)});
    }
    void processGroupsStateUpdatedEvent(QJsonDocument a0, bool a1) override
    {
        record("processGroupsStateUpdatedEvent", {arg(a0), arg(a1)});
    }
    void addParticipantJoinedEventIntoQueue(QJsonDocument a0, bool a1) override
    {
        record("addParticipantJoinedEventIntoQueue", {arg(a0), arg(a1)});
    }
    void processParticipantJoinedEvent(QJsonDocument a0, bool a1) override
    {
        record("processParticipantJoinedEvent", {arg(a0), arg(a1)});
    }
    void processMeetingStartedEvent(QJsonDocument a0, bool a1) override
    {
        record("processMeetingStartedEvent", {arg(a0), arg(a1)});
    }
    void processMeetingEndedEvent(QJsonDocument a0, bool a1) override
    {
        record("processMeetingEndedEvent", {arg(a0), arg(a1)});
    }
    void processAttendanceStartedEvent(QJsonDocument a0, bool a1) override
    {
        record("processAttendanceStartedEvent", {arg(a0), arg(a1)});
    }
    void processAttendanceEndedEvent(QJsonDocument a0, bool a1) override
    {
        record("processAttendanceEndedEvent", {arg(a0), arg(a1)});
    }
    void processCourseChannelSubscriptionSucceededEvent(QJsonDocument a0, bool a1) override
    {
        record("processCourseChannelSubscriptionSucceededEvent", {arg(a0), arg(a1)});
    }
    void processReactionsChannelSubscriptionSucceededEvent(QJsonDocument a0, bool a1) override
    {
        record("processReactionsChannelSubscriptionSucceededEvent", {arg(a0), arg(a1)});
    }
    void processReactionsEvent(QJsonDocument const &a0, bool a1) override
    {
        record("processReactionsEvent", {arg(a0), arg(a1)});
    }
    void processQuestionStartEvent(QJsonDocument a0, bool a1) override
    {
        record("processQuestionStartEvent", {arg(a0), arg(a1)});
    }
    void processQuestionEndEvent(QJsonDocument a0, bool a1) override
    {
        record("processQuestionEndEvent", {arg(a0), arg(a1)});
    }
    void processQuestionUpdateEvent(QJsonDocument a0, bool a1) override
    {
        record("processQuestionUpdateEvent", {arg(a0), arg(a1)});
    }
    void processQuestionGradeEvent(QJsonDocument a0, bool a1) override
    {
        record("processQuestionGradeEvent", {arg(a0), arg(a1)});
    }
    void processQuizStartEvent(QJsonDocument a0, bool a1) override
    {
        record("processQuizStartEvent", {arg(a0), arg(a1)});
    }
    void processQuizEndEvent(QJsonDocument a0, bool a1) override { record("processQuizEndEvent", {arg(a0), arg(a1)}); }
    void addAttendanceEventIntoQueue(QJsonDocument a0) override { record("addAttendanceEventIntoQueue", {arg(a0)}); }
    void addPusherEventIntoQueue(QString a0, QJsonDocument a1) override
    {
        record("addPusherEventIntoQueue", {arg(a0), arg(a1)});
    }

    // ---- Small accessors
    QString getCourseId() override
    {
        record("getCourseId", {});
        return resultOr<QString>("getCourseId", [&] { return IMainToolbarWindow::getCourseId(); });
    }
    QString meetingId() override
    {
        record("meetingId", {});
        return result<QString>("meetingId");
    }
    QString getUserId() override
    {
        record("getUserId", {});
        return resultOr<QString>("getUserId", [&] { return IMainToolbarWindow::getUserId(); });
    }
    clsVellThemeManager *getThemeManager() override
    {
        record("getThemeManager", {});
        return resultOr<clsVellThemeManager *>("getThemeManager",
                                               [&] { return IMainToolbarWindow::getThemeManager(); });
    }
    clsUPixmap dequeuePixmap() override
    {
        record("dequeuePixmap", {});
        return result<clsUPixmap>("dequeuePixmap");
    }
    bool usesUnifiedClassSession() override
    {
        record("usesUnifiedClassSession", {});
        return resultOr<bool>("usesUnifiedClassSession", [&] { return IMainToolbarWindow::usesUnifiedClassSession(); });
    }
    void setLaunchDirective(QString a0) override
    {
        record("setLaunchDirective", {arg(a0)});
        IMainToolbarWindow::setLaunchDirective(a0);
    }
    QColor getDividerColor() override
    {
        record("getDividerColor", {});
        return resultOr<QColor>("getDividerColor", [&] { return IMainToolbarWindow::getDividerColor(); });
    }
    bool isClassSessionStarted() override
    {
        record("isClassSessionStarted", {});
        return resultOr<bool>("isClassSessionStarted", [&] { return IMainToolbarWindow::isClassSessionStarted(); });
    }
    void setClassEndedTime(qint64 a0) override
    {
        record("setClassEndedTime", {arg(a0)});
        IMainToolbarWindow::setClassEndedTime(a0);
    }
    qint64 getClassEndedTime() override
    {
        record("getClassEndedTime", {});
        return resultOr<qint64>("getClassEndedTime", [&] { return IMainToolbarWindow::getClassEndedTime(); });
    }

    // ---- Live-event core processing, pending-event counters and error flags
    void processWebSocketBinaryMessage(QByteArray a0) override { record("processWebSocketBinaryMessage", {arg(a0)}); }
    void processWebSocketJsonDocument(QJsonDocument a0) override { record("processWebSocketJsonDocument", {arg(a0)}); }
    void processAnswerEvent(QJsonDocument a0) override { record("processAnswerEvent", {arg(a0)}); }
    void processAnswerEventOnQuiz(QJsonDocument a0) override { record("processAnswerEventOnQuiz", {arg(a0)}); }
    void incrementAnswerEventCount(QString a0) override { record("incrementAnswerEventCount", {arg(a0)}); }
    void decrementAnswerEventCount() override { record("decrementAnswerEventCount", {}); }
    void resetAnswerEventCount() override
    {
        record("resetAnswerEventCount", {});
        IMainToolbarWindow::resetAnswerEventCount();
    }
    int getAnswerEventCount(bool &a0, bool &a1, bool &a2, QString &a3) override
    {
        record("getAnswerEventCount", {arg(a0), arg(a1), arg(a2), arg(a3)});
        return result<int>("getAnswerEventCount");
    }
    void clearNetworkErrorDuringPolling() override { record("clearNetworkErrorDuringPolling", {}); }
    void setNetworkErrorDuringPolling() override { record("setNetworkErrorDuringPolling", {}); }
    void clearPusherError() override { record("clearPusherError", {}); }
    void setPusherError() override { record("setPusherError", {}); }
    void incrementParticipantJoinedEventCount(QString a0, QString a1) override
    {
        record("incrementParticipantJoinedEventCount", {arg(a0), arg(a1)});
    }
    void decrementParticipantJoinedEventCount() override { record("decrementParticipantJoinedEventCount", {}); }
    void clearParticipantJoinedEventCount() override { record("clearParticipantJoinedEventCount", {}); }
    int getParticipantJoinedEventCount(bool &a0, bool &a1, QString &a2) override
    {
        record("getParticipantJoinedEventCount", {arg(a0), arg(a1), arg(a2)});
        return result<int>("getParticipantJoinedEventCount");
    }
    void updateParticipantCount(QJsonDocument a0) override { record("updateParticipantCount", {arg(a0)}); }

    // ---- Model updates and course kind
    void updateQuestionTypesForToolbar(bool a0) override { record("updateQuestionTypesForToolbar", {arg(a0)}); }
    bool updatePresentGroupsCount() override
    {
        record("updatePresentGroupsCount", {});
        return result<bool>("updatePresentGroupsCount");
    }
    bool updateConfidenceRatingSummary(QString a0) override
    {
        record("updateConfidenceRatingSummary", {arg(a0)});
        return result<bool>("updateConfidenceRatingSummary");
    }
    bool updateVotes(QString a0, bool a1) override
    {
        record("updateVotes", {arg(a0), arg(a1)});
        return result<bool>("updateVotes");
    }
    clsSelectCapture *getSelectCapture() override
    {
        record("getSelectCapture", {});
        return resultOr<clsSelectCapture *>("getSelectCapture", [&] { return IMainToolbarWindow::getSelectCapture(); });
    }
    bool isMobileOnly() override
    {
        record("isMobileOnly", {});
        return resultOr<bool>("isMobileOnly", [&] { return IMainToolbarWindow::isMobileOnly(); });
    }
    bool isRemoteOnly() override
    {
        record("isRemoteOnly", {});
        return resultOr<bool>("isRemoteOnly", [&] { return IMainToolbarWindow::isRemoteOnly(); });
    }
    bool isAttendanceOnly() override
    {
        record("isAttendanceOnly", {});
        return resultOr<bool>("isAttendanceOnly", [&] { return IMainToolbarWindow::isAttendanceOnly(); });
    }
    int getExpandedWidth() override
    {
        record("getExpandedWidth", {});
        return result<int>("getExpandedWidth");
    }
    bool hadFatalError() override
    {
        record("hadFatalError", {});
        return resultOr<bool>("hadFatalError", [&] { return IMainToolbarWindow::hadFatalError(); });
    }
    bool wasClassStartCancelled() override
    {
        record("wasClassStartCancelled", {});
        return resultOr<bool>("wasClassStartCancelled", [&] { return IMainToolbarWindow::wasClassStartCancelled(); });
    }

    // ---- Tools menu, menus, compare window and window hiding
    bool isToolsMenuReactionSettingOn(QString &a0) override
    {
        record("isToolsMenuReactionSettingOn", {arg(a0)});
        return result<bool>("isToolsMenuReactionSettingOn");
    }
    void changeToolsMenuReactionSettingToOff() override { record("changeToolsMenuReactionSettingToOff", {}); }
    void changeToolsMenuReactionSettingToOn() override { record("changeToolsMenuReactionSettingToOn", {}); }
    void changeToolsMenuTimerSettingToHide() override { record("changeToolsMenuTimerSettingToHide", {}); }
    void changeToolsMenuTimerSettingToShow() override { record("changeToolsMenuTimerSettingToShow", {}); }
    void hideToolsMenu() override { record("hideToolsMenu", {}); }
    void hidePollSettingsMenu() override { record("hidePollSettingsMenu", {}); }
    void hideMainMoreMenu() override { record("hideMainMoreMenu", {}); }
    bool isCompareWindowVisible() override
    {
        record("isCompareWindowVisible", {});
        return result<bool>("isCompareWindowVisible");
    }
    void showCompareWindow(bool a0) override { record("showCompareWindow", {arg(a0)}); }
    clsVellReactions *getReactions() override
    {
        record("getReactions", {});
        return resultOr<clsVellReactions *>("getReactions", [&] { return IMainToolbarWindow::getReactions(); });
    }
    void hideAllWindowsOnDialogOpen() override { record("hideAllWindowsOnDialogOpen", {}); }
    void restoreAllWindowsOnDialogClose() override { record("restoreAllWindowsOnDialogClose", {}); }

    // ---- UI re-initialisation
    void reInitializeUIs() override { record("reInitializeUIs", {}); }
    bool isUIBuiltForAccessibility() override
    {
        record("isUIBuiltForAccessibility", {});
        return resultOr<bool>("isUIBuiltForAccessibility",
                              [&] { return IMainToolbarWindow::isUIBuiltForAccessibility(); });
    }
    QWidget *getSvgButtonWindow() override
    {
        record("getSvgButtonWindow", {});
        return resultOr<QWidget *>("getSvgButtonWindow", [&] { return IMainToolbarWindow::getSvgButtonWindow(); });
    }

    // ---- Toolbar and course handlers
    void showAndRaise() override { record("showAndRaise", {}); }
    void showAndRaiseTriggeredBySelectCaptureInAccessibilityMode() override
    {
        record("showAndRaiseTriggeredBySelectCaptureInAccessibilityMode", {});
    }
    void onSetUserId(QString a0) override { record("onSetUserId", {arg(a0)}); }
    void handleStartClass(QString a0, clsVellClassInfo *a1) override { record("handleStartClass", {arg(a0), arg(a1)}); }
    void handleContinueStartClass(QString a0) override { record("handleContinueStartClass", {arg(a0)}); }
    void handleRespondentCountReset(int a0) override { record("handleRespondentCountReset", {arg(a0)}); }
    void handleRespondentCountChanged(int a0, int a1, AnswerBody a2, QMap<QString, int> a3,
                                      QMap<QString, int> a4) override
    {
        record("handleRespondentCountChanged", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
    }
    void handleRespondentChanged(int a0, int a1, AnswerBody a2, QMap<QString, int> a3, QMap<QString, int> a4) override
    {
        record("handleRespondentChanged", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
    }
    void handlePresentGroupsCountChanged(int a0, int a1, int a2) override
    {
        record("handlePresentGroupsCountChanged", {arg(a0), arg(a1), arg(a2)});
    }
    void handleSubmitQuizMap(QMap<QString, QString> a0, int a1) override
    {
        record("handleSubmitQuizMap", {arg(a0), arg(a1)});
    }
    void handleSubmitQuizCount(int a0) override { record("handleSubmitQuizCount", {arg(a0)}); }
    void handleStartSession() override { record("handleStartSession", {}); }
    void handleCreateQuiz() override { record("handleCreateQuiz", {}); }
    void handleStartQuizzingQuestions(bool a0) override { record("handleStartQuizzingQuestions", {arg(a0)}); }
    void handleQuizzingQuestionStartFailure(int a0) override
    {
        record("handleQuizzingQuestionStartFailure", {arg(a0)});
    }
    void handleDeferredReturnToQuizzing() override { record("handleDeferredReturnToQuizzing", {}); }
    void handlePreAuthoredQuizStarted(int a0, QString a1) override
    {
        record("handlePreAuthoredQuizStarted", {arg(a0), arg(a1)});
    }
    void handlePreAuthoredQuizzingQuestions(bool a0, QString a1) override
    {
        record("handlePreAuthoredQuizzingQuestions", {arg(a0), arg(a1)});
    }
    void handleStopSession(int a0) override { record("handleStopSession", {arg(a0)}); }
    void handleBeginPolling() override { record("handleBeginPolling", {}); }
    void handleBeginPollingByType(int a0) override { record("handleBeginPollingByType", {arg(a0)}); }
    void handleContinuePollingByType() override { record("handleContinuePollingByType", {}); }
    void handleBeginQuizzingByType(int a0, bool a1) override
    {
        record("handleBeginQuizzingByType", {arg(a0), arg(a1)});
    }
    void handleBeginPreAuthoredQuizzingByType(int a0, bool a1, QString a2) override
    {
        record("handleBeginPreAuthoredQuizzingByType", {arg(a0), arg(a1), arg(a2)});
    }
    void handleEndPolling() override { record("handleEndPolling", {}); }
    void handleStopQuizzingQuestions() override { record("handleStopQuizzingQuestions", {}); }
    void handleDeferredReturnToPolling() override { record("handleDeferredReturnToPolling", {}); }
    void handleShowResultsWindow(bool a0, int a1, bool a2) override
    {
        record("handleShowResultsWindow", {arg(a0), arg(a1), arg(a2)});
    }
    void handleShowRosterWindow(bool a0, int a1) override { record("handleShowRosterWindow", {arg(a0), arg(a1)}); }
    void handleShowParticipantsWindow(bool a0, int a1) override
    {
        record("handleShowParticipantsWindow", {arg(a0), arg(a1)});
    }
    void handleSetLocation(bool a0, int a1) override { record("handleSetLocation", {arg(a0), arg(a1)}); }
    void handleWorkspaceActiveSpaceDidChange() override { record("handleWorkspaceActiveSpaceDidChange", {}); }
    void handlePollQuestionStartConfirmation(bool a0) override
    {
        record("handlePollQuestionStartConfirmation", {arg(a0)});
    }
    void handlePollQuestionStopConfirmation(bool a0) override
    {
        record("handlePollQuestionStopConfirmation", {arg(a0)});
    }
    void handleQuizzingQuestionStartConfirmation(bool a0) override
    {
        record("handleQuizzingQuestionStartConfirmation", {arg(a0)});
    }
    void handleQuizzingQuestionStopConfirmation(bool a0) override
    {
        record("handleQuizzingQuestionStopConfirmation", {arg(a0)});
    }
    void handleRetryDialog(clsPollingQuestionWorker *a0, QString a1) override
    {
        record("handleRetryDialog", {arg(a0), arg(a1)});
    }
    void handleDeferredCleanup() override { record("handleDeferredCleanup", {}); }
    void handleFatalError(QString a0, QString a1) override { record("handleFatalError", {arg(a0), arg(a1)}); }
    void handleQuestionListVisibilityChange(bool a0, int a1) override
    {
        record("handleQuestionListVisibilityChange", {arg(a0), arg(a1)});
    }
    void handleAccordionResponseVisibilityChange(bool a0, int a1, int a2) override
    {
        record("handleAccordionResponseVisibilityChange", {arg(a0), arg(a1), arg(a2)});
    }
    void handleClickSequenceCompleteQuiet() override { record("handleClickSequenceCompleteQuiet", {}); }
    void handleSendGradeChangedSignalFromPusherEvent() override
    {
        record("handleSendGradeChangedSignalFromPusherEvent", {});
    }
    void handleCompareWindowClosed() override { record("handleCompareWindowClosed", {}); }
    void handleDestroyCompareWindow() override { record("handleDestroyCompareWindow", {}); }
    void handleTriggerScreenCaptureWarning() override { record("handleTriggerScreenCaptureWarning", {}); }
    void handlePollingStartMC() override { record("handlePollingStartMC", {}); }
    void handlePollingStartMA() override { record("handlePollingStartMA", {}); }
    void handlePollingStartNumeric() override { record("handlePollingStartNumeric", {}); }
    void handlePollingStartSA() override { record("handlePollingStartSA", {}); }
    void handlePollingStartTarget() override { record("handlePollingStartTarget", {}); }
    void handlePollingStop() override { record("handlePollingStop", {}); }
    void handleToggleStartStopPolling(bool a0, bool a1) override
    {
        record("handleToggleStartStopPolling", {arg(a0), arg(a1)});
    }
    void handleToggleResultsChart() override { record("handleToggleResultsChart", {}); }
    void handleSelectNextQuestionType() override { record("handleSelectNextQuestionType", {}); }
    void handleSelectPreviousQuestionType() override { record("handleSelectPreviousQuestionType", {}); }
    void handleSelectNextQuestionOnResultsChart() override { record("handleSelectNextQuestionOnResultsChart", {}); }
    void handleSelectPreviousQuestionOnResultsChart() override
    {
        record("handleSelectPreviousQuestionOnResultsChart", {});
    }
    void handleHilightNextResponseOnResultsChart() override { record("handleHilightNextResponseOnResultsChart", {}); }
    void handleHilightPreviousResponseOnResultsChart() override
    {
        record("handleHilightPreviousResponseOnResultsChart", {});
    }
    void handleSelectNextCorrectAnswer() override { record("handleSelectNextCorrectAnswer", {}); }
    void handleSelectExpandToolbar() override { record("handleSelectExpandToolbar", {}); }
    void handleSelectCollapseToolbar() override { record("handleSelectCollapseToolbar", {}); }
    void handleToggleToolbarExpandedState() override { record("handleToggleToolbarExpandedState", {}); }
    void handleQuizzingSetupCancelClicked() override { record("handleQuizzingSetupCancelClicked", {}); }
    void handleQuizzingV2SetupCancelClicked() override { record("handleQuizzingV2SetupCancelClicked", {}); }
    void handleQuizzingWithPreAuthoredSetupCancelClicked() override
    {
        record("handleQuizzingWithPreAuthoredSetupCancelClicked", {});
    }
    void handleCreateQuizCompleted(bool a0) override { record("handleCreateQuizCompleted", {arg(a0)}); }
    void handleStartPreAuthoredQuizCompleted(bool a0, QString a1) override
    {
        record("handleStartPreAuthoredQuizCompleted", {arg(a0), arg(a1)});
    }
    void handleSessionQuestionEventReceived(QString a0, int a1, bool a2) override
    {
        record("handleSessionQuestionEventReceived", {arg(a0), arg(a1), arg(a2)});
    }
    void handleSessionQuestionEndEventReceived(QString a0) override
    {
        record("handleSessionQuestionEndEventReceived", {arg(a0)});
    }
    void handleSessionSlideEventReceived(QString a0, QString a1) override
    {
        record("handleSessionSlideEventReceived", {arg(a0), arg(a1)});
    }
    void handleSessionToggleResultsEventReceived(QString a0) override
    {
        record("handleSessionToggleResultsEventReceived", {arg(a0)});
    }
    void handleSessionEndInstructorEventReceived(QString a0, bool a1) override
    {
        record("handleSessionEndInstructorEventReceived", {arg(a0), arg(a1)});
    }
    void handleAllQuestoinImagesDownloadedForResumedSession() override
    {
        record("handleAllQuestoinImagesDownloadedForResumedSession", {});
    }

    // ---- Menu focus, screens, feature-flag changes, reactions switching, focus frame and tools menu
    void handleMenuLostFocus() override { record("handleMenuLostFocus", {}); }
    void handleMainMoreMenuLostFocus() override { record("handleMainMoreMenuLostFocus", {}); }
    void handleMenuTabPressed(bool a0) override { record("handleMenuTabPressed", {arg(a0)}); }
    void handleToolsMenuLostFocus() override { record("handleToolsMenuLostFocus", {}); }
    void handleToolsMenuTabPressed(bool a0) override { record("handleToolsMenuTabPressed", {arg(a0)}); }
    void handleToolsMenuShown() override { record("handleToolsMenuShown", {}); }
    void handleToolsMenuHidden() override { record("handleToolsMenuHidden", {}); }
    void handleScreenRemoved(QScreen *a0) override { record("handleScreenRemoved", {arg(a0)}); }
    void handleSelectCaptureOrSecondFeatureFlagChanged(bool a0, bool a1) override
    {
        record("handleSelectCaptureOrSecondFeatureFlagChanged", {arg(a0), arg(a1)});
    }
    void handleUpdateButtonImageFeatureFlagChanged(bool a0) override
    {
        record("handleUpdateButtonImageFeatureFlagChanged", {arg(a0)});
    }
    void handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool a0) override
    {
        record("handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange", {arg(a0)});
    }
    void handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool a0) override
    {
        record("handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange", {arg(a0)});
    }
    void handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override
    {
        record("handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange", {});
    }
    void updateMultiControllerFeatureFlag() override { record("updateMultiControllerFeatureFlag", {}); }
    void handleUpdateRosterAccessColumn() override { record("handleUpdateRosterAccessColumn", {}); }
    void handleQuestionTypeComboSelectionChanged(QString a0) override
    {
        record("handleQuestionTypeComboSelectionChanged", {arg(a0)});
    }
    void handleCancelReactionsStateSwitch() override { record("handleCancelReactionsStateSwitch", {}); }
    void handleRetryReactionsStateSwitch() override { record("handleRetryReactionsStateSwitch", {}); }
    void handleDecidedClassResume(Decision::DECIDED_t a0) override { record("handleDecidedClassResume", {arg(a0)}); }
    void handleResumeReactions() override { record("handleResumeReactions", {}); }
    void updateFocusFrame() override { record("updateFocusFrame", {}); }
    void updateFocusFrame(QWidget *a0) override { record("updateFocusFrame", {arg(a0)}); }
    void hideFocusFrame() override { record("hideFocusFrame", {}); }
    void addMainToolbarToolsActionButton() override { record("addMainToolbarToolsActionButton", {}); }
    QRect getToolsButtonRect() override
    {
        record("getToolsButtonRect", {});
        return result<QRect>("getToolsButtonRect");
    }
    clsMainToolbarSvgButton *getMainToolsButton() override
    {
        record("getMainToolsButton", {});
        return result<clsMainToolbarSvgButton *>("getMainToolsButton");
    }
    void addToolsMenuOnMainToolbar() override { record("addToolsMenuOnMainToolbar", {}); }
    void reInitializeToolsMenuOnMainToolbar() override { record("reInitializeToolsMenuOnMainToolbar", {}); }
    void reInitializeCustomCombos() override { record("reInitializeCustomCombos", {}); }
    void resetToolsMenuSettings() override { record("resetToolsMenuSettings", {}); }
    void updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override
    {
        record("updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange", {});
    }

    // ---- Course id, show and hide, animation, buttons, application and screen events
    int onSetCourseId(QString a0) override
    {
        record("onSetCourseId", {arg(a0)});
        return result<int>("onSetCourseId");
    }
    int continueOnSetCourseId(QString a0) override
    {
        record("continueOnSetCourseId", {arg(a0)});
        return result<int>("continueOnSetCourseId");
    }
    void onShowHide(bool a0) override { record("onShowHide", {arg(a0)}); }
    void justShowHide(bool a0) override { record("justShowHide", {arg(a0)}); }
    void resetCourseStartDecision() override { record("resetCourseStartDecision", {}); }
    void onAnimationFrame() override { record("onAnimationFrame", {}); }
    void onExpandToolbar(bool a0) override { record("onExpandToolbar", {arg(a0)}); }
    void onCollapseToolbar() override { record("onCollapseToolbar", {}); }
    void onGlobalCursor(QPoint a0) override { record("onGlobalCursor", {arg(a0)}); }
    void onKillAllTooltips() override { record("onKillAllTooltips", {}); }
    void handleActionButton(QString a0) override { record("handleActionButton", {arg(a0)}); }
    void handleApplicationStateChange(Qt::ApplicationState a0) override
    {
        record("handleApplicationStateChange", {arg(a0)});
    }
    void handleApplicationScreenAdded(QScreen *a0) override { record("handleApplicationScreenAdded", {arg(a0)}); }
    void handleApplicationScreenRemoved(QScreen *a0) override { record("handleApplicationScreenRemoved", {arg(a0)}); }
    void handleApplicationPrimaryScreenChange(QScreen *a0) override
    {
        record("handleApplicationPrimaryScreenChange", {arg(a0)});
    }
    void handleDesktopWidgetScreenCountChange(int a0) override
    {
        record("handleDesktopWidgetScreenCountChange", {arg(a0)});
    }
    void handleCountdownTimeout() override { record("handleCountdownTimeout", {}); }
    void handleMainDuruvButtonClick(bool a0, bool a1) override
    {
        record("handleMainDuruvButtonClick", {arg(a0), arg(a1)});
    }
    void handleMainPollingButtonClick() override { record("handleMainPollingButtonClick", {}); }
    void handleMainQuizzingButtonClick() override { record("handleMainQuizzingButtonClick", {}); }
    void handleMainAttendeesButtonClick() override { record("handleMainAttendeesButtonClick", {}); }
    void handleMainExitButtonClick() override { record("handleMainExitButtonClick", {}); }
    void handleMainGroupsButtonClick() override { record("handleMainGroupsButtonClick", {}); }
    void handleMainToolsButtonClick() override { record("handleMainToolsButtonClick", {}); }
    void handleMainMoreButtonClick() override { record("handleMainMoreButtonClick", {}); }
    void handleMainButtonClicked(int a0) override { record("handleMainButtonClicked", {arg(a0)}); }
    void handleForwardedMouseMove(QMouseEvent *a0) override { record("handleForwardedMouseMove", {arg(a0)}); }
    void handleForwardedMousePress(QMouseEvent *a0) override { record("handleForwardedMousePress", {arg(a0)}); }
    void handleForwardedMouseRelease(QMouseEvent *a0) override { record("handleForwardedMouseRelease", {arg(a0)}); }
    void handleMenuSettingChanged(QString a0, QString a1) override
    {
        record("handleMenuSettingChanged", {arg(a0), arg(a1)});
    }
    void handleMainToolsSettingChanged(QString a0, QString a1) override
    {
        record("handleMainToolsSettingChanged", {arg(a0), arg(a1)});
    }
    void handleMainMoreMenuSettingChanged(QString a0, QString a1) override
    {
        record("handleMainMoreMenuSettingChanged", {arg(a0), arg(a1)});
    }
    void handleThemeChange(clsVellTheme *a0) override { record("handleThemeChange", {arg(a0)}); }
    void handleReceivedUserProfile(QString a0, QJsonDocument a1) override
    {
        record("handleReceivedUserProfile", {arg(a0), arg(a1)});
    }
    void handleNetworkOperationSuspensionCancelled() override
    {
        record("handleNetworkOperationSuspensionCancelled", {});
    }
    void handleAttendanceCountsReceived(int a0, int a1, bool a2, bool a3) override
    {
        record("handleAttendanceCountsReceived", {arg(a0), arg(a1), arg(a2), arg(a3)});
    }
    void handleAttendanceSessionGeolocationSuspendChanged(QString a0, QString a1, bool a2) override
    {
        record("handleAttendanceSessionGeolocationSuspendChanged", {arg(a0), arg(a1), arg(a2)});
    }
    void handleParticipantsCountsReceived(int a0) override { record("handleParticipantsCountsReceived", {arg(a0)}); }
    void handleLowerWindowShown() override { record("handleLowerWindowShown", {}); }
    void handleLowerWindowHidden() override { record("handleLowerWindowHidden", {}); }
    void handleAssertScreenPlacement() override { record("handleAssertScreenPlacement", {}); }
    void handleBackToPrevCollapsedPosition() override { record("handleBackToPrevCollapsedPosition", {}); }
    void handleToolbarExpansionEmitted() override { record("handleToolbarExpansionEmitted", {}); }
    void handleSetToolbarExpansionDone() override { record("handleSetToolbarExpansionDone", {}); }
    void handleClearCodeTriggeredMove() override { record("handleClearCodeTriggeredMove", {}); }
    void handleUIRetryDialog(clsPollingQuestionWorker *a0, QString a1) override
    {
        record("handleUIRetryDialog", {arg(a0), arg(a1)});
    }
    void handleDisableStopButton() override { record("handleDisableStopButton", {}); }
    void handlePreScreenCapture(bool a0) override { record("handlePreScreenCapture", {arg(a0)}); }
    void handleScreenCaptureAgain() override { record("handleScreenCaptureAgain", {}); }
    void handleScreenCapture(bool a0) override { record("handleScreenCapture", {arg(a0)}); }
    void handlePostScreenCapture(bool a0) override { record("handlePostScreenCapture", {arg(a0)}); }

    // ---- Course actions and session control
    void handleExitAction() override { record("handleExitAction", {}); }
    void handleExitActionConfirmed(bool a0) override { record("handleExitActionConfirmed", {arg(a0)}); }
    void handleResultsButtonEnable(bool a0) override { record("handleResultsButtonEnable", {arg(a0)}); }
    void handleQuizzingResultsButtonEnable(bool a0) override { record("handleQuizzingResultsButtonEnable", {arg(a0)}); }
    void handleSessionStartStop(int a0) override { record("handleSessionStartStop", {arg(a0)}); }
    void handleSocketDisconnectError() override { record("handleSocketDisconnectError", {}); }
    void handleSystemSleep() override { record("handleSystemSleep", {}); }
    void handleSystemWake() override { record("handleSystemWake", {}); }
    void handlePollQuestionStopRequested(QString a0) override { record("handlePollQuestionStopRequested", {arg(a0)}); }
    void handleContinuePollQuestionStopRequested() override { record("handleContinuePollQuestionStopRequested", {}); }
    void handleQuizQuestionStopRequested(QString a0) override { record("handleQuizQuestionStopRequested", {arg(a0)}); }
    void handleAnswersReceived(QString a0, AnswerBody a1, QMap<QString, int> a2, QMap<QString, int> a3,
                               QMap<QString, QString> a4) override
    {
        record("handleAnswersReceived", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
    }
    void handleConfidenceRatingSummaryReceived(QString a0, ConfidenceRatingSummaryBody a1,
                                               QMap<QString, unsigned int> a2) override
    {
        record("handleConfidenceRatingSummaryReceived", {arg(a0), arg(a1), arg(a2)});
    }
    void handleAllQuestionsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                   QJsonArray a4) override
    {
        record("handleAllQuestionsReceivedForResumedClass", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
    }
    void handleAllQuestionsReceivedForQuizzingAfterReconnection(QString a0, int a1, QJsonObject a2, QString a3,
                                                                QJsonArray a4) override
    {
        record("handleAllQuestionsReceivedForQuizzingAfterReconnection", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
    }
    void handleAllParticipantsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3, QJsonArray a4,
                                                      int a5) override
    {
        record("handleAllParticipantsReceivedForResumedClass", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5)});
    }
    void handleActivityAllQuestionsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                           QJsonArray a4, int a5) override
    {
        record("handleActivityAllQuestionsReceivedForResumedClass",
               {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5)});
    }
    void handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString a0, int a1, QJsonObject a2, QString a3,
                                                                        QJsonArray a4) override
    {
        record("handleActivityAllQuestionsReceivedForQuizzingAfterReconnection",
               {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
    }
    void handleActivityAllQuestionsReceivedForCommonPart(QString a0, int a1, QJsonObject a2, QString a3,
                                                         QJsonArray a4) override
    {
        record("handleActivityAllQuestionsReceivedForCommonPart", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
    }
    void handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                                      QJsonArray a4) override
    {
        record("handleActivityAllQuestionsConfidencesReceivedForResumedClass",
               {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
    }
    void handleAllQuestionsReceived(bool a0, QString a1, QJsonArray a2, int a3, QString a4, int a5, double a6,
                                    double a7, bool a8) override
    {
        record("handleAllQuestionsReceived",
               {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5), arg(a6), arg(a7), arg(a8)});
    }
    void handleAllQuestionsStarted(int a0, bool a1, QString a2, QJsonArray a3, QJsonArray a4, int a5, QString a6,
                                   int a7, double a8, double a9, bool a10) override
    {
        record("handleAllQuestionsStarted",
               {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5), arg(a6), arg(a7), arg(a8), arg(a9), arg(a10)});
    }
    void handleReceivedClassSessionId(QString a0) override { record("handleReceivedClassSessionId", {arg(a0)}); }
    void handleUpdatedUserProfile(QJsonDocument a0) override { record("handleUpdatedUserProfile", {arg(a0)}); }
    void handleUpdatedCourseSettings(clsVellCourseSettings const &a0) override
    {
        record("handleUpdatedCourseSettings", {arg(a0)});
    }
    void handleReceivedClassStatus(QJsonDocument a0) override { record("handleReceivedClassStatus", {arg(a0)}); }
    void handleFailedUserProfile(QString a0) override { record("handleFailedUserProfile", {arg(a0)}); }
    void handleFailedCourseSettings(QString a0) override { record("handleFailedCourseSettings", {arg(a0)}); }
    void handleFailedClassStatus(QString a0) override { record("handleFailedClassStatus", {arg(a0)}); }
    void handleFailedClassStatusDueToTimeout(QString a0) override
    {
        record("handleFailedClassStatusDueToTimeout", {arg(a0)});
    }
    void handleQuestionDeletionStarted(clsQuestionResults *a0) override
    {
        record("handleQuestionDeletionStarted", {arg(a0)});
    }
    void handleQuestionDeletionCompleted(clsQuestionResults *a0, bool a1) override
    {
        record("handleQuestionDeletionCompleted", {arg(a0), arg(a1)});
    }
    void handleEnterLeaveTargetGrading(bool a0, clsQuestionResults *a1) override
    {
        record("handleEnterLeaveTargetGrading", {arg(a0), arg(a1)});
    }
    void handleShowCompareWindow(int a0, bool a1) override { record("handleShowCompareWindow", {arg(a0), arg(a1)}); }
    void handleGripperMouseDown(SizeGripperTypes::_GripperType a0) override
    {
        record("handleGripperMouseDown", {arg(a0)});
    }
    void handleGripperMouseMove(SizeGripperTypes::_GripperType a0, QPoint a1) override
    {
        record("handleGripperMouseMove", {arg(a0), arg(a1)});
    }
    void handleGripperMouseUp(SizeGripperTypes::_GripperType a0, QPoint a1) override
    {
        record("handleGripperMouseUp", {arg(a0), arg(a1)});
    }
    void handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t a0, QString a1, QDateTime a2) override
    {
        record("handleNetworkStateChange", {arg(a0), arg(a1), arg(a2)});
    }
    void handleScreenChange() override { record("handleScreenChange", {}); }
    void handleRestoreToolbarSavedDisplayMode() override { record("handleRestoreToolbarSavedDisplayMode", {}); }
    void handleRestoreToolbarDefaultDisplayMode() override { record("handleRestoreToolbarDefaultDisplayMode", {}); }
    void handleConfidenceCountdownTimedout() override { record("handleConfidenceCountdownTimedout", {}); }
    void handleGroupsModalClosed(bool a0) override { record("handleGroupsModalClosed", {arg(a0)}); }
    void emit_onGroupsStatusChangedToActive() override { record("emit_onGroupsStatusChangedToActive", {}); }
    void handleContinueShowScreenShotIndicatorDlg() override { record("handleContinueShowScreenShotIndicatorDlg", {}); }
    void handleEnableStopQuizButton() override { record("handleEnableStopQuizButton", {}); }
    void handleReactionsStateSwitchRequestComplete(bool a0, bool a1) override
    {
        record("handleReactionsStateSwitchRequestComplete", {arg(a0), arg(a1)});
    }
    void handleReactionsStatusReceivedForResume(bool a0) override
    {
        record("handleReactionsStatusReceivedForResume", {arg(a0)});
    }
    void handleReactionsConfigRequestComplete(QList<QList<QString>> a0) override
    {
        record("handleReactionsConfigRequestComplete", {arg(a0)});
    }
    void handleReactionsSubscriptionSucceeded() override { record("handleReactionsSubscriptionSucceeded", {}); }
    void handleEscapeKeyPressedOnRosterWindow() override { record("handleEscapeKeyPressedOnRosterWindow", {}); }
    void handleEscapeKeyPressedOnParticipantsWindow() override
    {
        record("handleEscapeKeyPressedOnParticipantsWindow", {});
    }

    // ---- Parser threads
    void stopWebSocketBinaryMessageParser() override { record("stopWebSocketBinaryMessageParser", {}); }
    void launchWebSocketBinaryMessageParser() override { record("launchWebSocketBinaryMessageParser", {}); }
    void stopAnswerEventsThread() override { record("stopAnswerEventsThread", {}); }
    void launchAnswerEventsParser() override { record("launchAnswerEventsParser", {}); }
    void stopParticipantJoinedEventsThread() override { record("stopParticipantJoinedEventsThread", {}); }
    void launchParticipantJoinedEventsParser() override { record("launchParticipantJoinedEventsParser", {}); }
    void stopAttendanceEventsThread() override { record("stopAttendanceEventsThread", {}); }
    void launchAttendanceEventsParser() override { record("launchAttendanceEventsParser", {}); }

    // ---- Window shell and UI building operations
    bool assertScreenPlacement(int a0) override
    {
        record("assertScreenPlacement", {arg(a0)});
        return result<bool>("assertScreenPlacement");
    }
    void setExpansionState(bool a0, bool a1) override { record("setExpansionState", {arg(a0), arg(a1)}); }
    bool saveRestorePosition(bool a0) override
    {
        record("saveRestorePosition", {arg(a0)});
        return result<bool>("saveRestorePosition");
    }
    void CourseAssertExistence() override { record("CourseAssertExistence", {}); }
    void CourseCreateAndConnect(QString a0, QString a1, bool a2) override
    {
        record("CourseCreateAndConnect", {arg(a0), arg(a1), arg(a2)});
    }
    void CourseDisconnectAndDelete() override { record("CourseDisconnectAndDelete", {}); }
    void UpdateLastMouseEvent() override { record("UpdateLastMouseEvent", {}); }
    void ReconstructWindowMask(QSize a0) override { record("ReconstructWindowMask", {arg(a0)}); }
    void captureMouse(int a0) override { record("captureMouse", {arg(a0)}); }
    void releaseMouse() override { record("releaseMouse", {}); }
    bool isMouseCaptured() override
    {
        record("isMouseCaptured", {});
        return resultOr<bool>("isMouseCaptured", [&] { return IMainToolbarWindow::isMouseCaptured(); });
    }
    void setEnabledAllButtons(bool a0) override { record("setEnabledAllButtons", {arg(a0)}); }
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t a0, bool a1) override
    {
        record("enterToolbarDisplayMode", {arg(a0), arg(a1)});
    }
    void applyToActionButtons(QString a0, QChar a1) override { record("applyToActionButtons", {arg(a0), arg(a1)}); }
    void addActionButton(QString a0, QString a1, QString a2, QString a3, QString a4, QRect a5, QColor a6, QColor a7,
                         QString a8) override
    {
        record("addActionButton", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5), arg(a6), arg(a7), arg(a8)});
    }
    void deleteActionButton(QString a0, QString a1) override { record("deleteActionButton", {arg(a0), arg(a1)}); }
    void modifyActionButton(QString a0, QString a1, clsVellTheme *a2, QString a3, QString a4, QString a5) override
    {
        record("modifyActionButton", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5)});
    }
    void setupUIElementsForToolbar() override { record("setupUIElementsForToolbar", {}); }
    void setupMainToolbarButtons() override { record("setupMainToolbarButtons", {}); }
    void setupUIElementsForToolbarWithNewImage() override { record("setupUIElementsForToolbarWithNewImage", {}); }
    void updateUIElementsForToolbarOnImageChange() override { record("updateUIElementsForToolbarOnImageChange", {}); }
    void updateUIElementsForToolbarOnGroupsFlagChange() override
    {
        record("updateUIElementsForToolbarOnGroupsFlagChange", {});
    }
    void updateUIElementsForToolbarOnScreenCaptureFlagChange() override
    {
        record("updateUIElementsForToolbarOnScreenCaptureFlagChange", {});
    }
    void addAttendanceLocationButton() override { record("addAttendanceLocationButton", {}); }
    void deleteAttendanceLocationButton() override { record("deleteAttendanceLocationButton", {}); }
    void setSpinnerVisibility() override { record("setSpinnerVisibility", {}); }
    void setButtonVisibility(QString a0, bool a1) override { record("setButtonVisibility", {arg(a0), arg(a1)}); }
    void adjustCountdownRemaining(int a0) override { record("adjustCountdownRemaining", {arg(a0)}); }
    void applyTheme(clsVellTheme *a0) override { record("applyTheme", {arg(a0)}); }
    void drawDivider(QPainter &a0, int a1, int a2) override { record("drawDivider", {arg(a0), arg(a1), arg(a2)}); }
    void changeResizeMode(int a0) override { record("changeResizeMode", {arg(a0)}); }
    void setCountdownMode(bool a0, int a1) override { record("setCountdownMode", {arg(a0), arg(a1)}); }
    void setCountdownModeForQuizzing(bool a0, int a1) override
    {
        record("setCountdownModeForQuizzing", {arg(a0), arg(a1)});
    }
    void clearExpandedStateFlags() override { record("clearExpandedStateFlags", {}); }
    void saveExpandedState() override { record("saveExpandedState", {}); }
    bool saveExpandedDisplayMode() override
    {
        record("saveExpandedDisplayMode", {});
        return result<bool>("saveExpandedDisplayMode");
    }
    bool restoreExpandedState() override
    {
        record("restoreExpandedState", {});
        return result<bool>("restoreExpandedState");
    }
    bool restoreExpandedDisplayMode() override
    {
        record("restoreExpandedDisplayMode", {});
        return result<bool>("restoreExpandedDisplayMode");
    }
    void adjustNetworkNotificationBox(QPoint a0) override { record("adjustNetworkNotificationBox", {arg(a0)}); }
    void resetOpenRetryDelay() override { record("resetOpenRetryDelay", {}); }
    void advanceOpenRetryDelay() override { record("advanceOpenRetryDelay", {}); }
    void AssertDialog(clsPollingQuestionWorker *a0) override { record("AssertDialog", {arg(a0)}); }
    void DeassertDialog(clsPollingQuestionWorker *a0) override { record("DeassertDialog", {arg(a0)}); }
    QString captureCurrentScreen(bool a0) override
    {
        record("captureCurrentScreen", {arg(a0)});
        return result<QString>("captureCurrentScreen");
    }
    int dumpCapturedScreens() override
    {
        record("dumpCapturedScreens", {});
        return result<int>("dumpCapturedScreens");
    }
    void resetQuestionData() override { record("resetQuestionData", {}); }
    void resetQuizQuestionDataOnly() override { record("resetQuizQuestionDataOnly", {}); }
    clsQuestionResults *findQuestionByImageId(QString a0, int *a1) override
    {
        record("findQuestionByImageId", {arg(a0), arg(a1)});
        return result<clsQuestionResults *>("findQuestionByImageId");
    }
    clsQuestionResults *findQuestionByQuestionId(QString a0, int *a1) override
    {
        record("findQuestionByQuestionId", {arg(a0), arg(a1)});
        return result<clsQuestionResults *>("findQuestionByQuestionId");
    }
    clsQuestionResults *findQuizQuestionByImageId(QString a0, int *a1) override
    {
        record("findQuizQuestionByImageId", {arg(a0), arg(a1)});
        return result<clsQuestionResults *>("findQuizQuestionByImageId");
    }
    clsQuestionResults *findQuizQuestionByQuestionId(QString a0, int *a1) override
    {
        record("findQuizQuestionByQuestionId", {arg(a0), arg(a1)});
        return result<clsQuestionResults *>("findQuizQuestionByQuestionId");
    }
    bool isQuizDisplayMode() override
    {
        record("isQuizDisplayMode", {});
        return resultOr<bool>("isQuizDisplayMode", [&] { return IMainToolbarWindow::isQuizDisplayMode(); });
    }

    // ---- Session start, polls, menus, screenshots, feature flags, reactions and focus
    void beginClassSession() override { record("beginClassSession", {}); }
    void startPollByType(int a0) override { record("startPollByType", {arg(a0)}); }
    void purgeAttendanceInfo() override { record("purgeAttendanceInfo", {}); }
    void hideMainFourRightButtons() override { record("hideMainFourRightButtons", {}); }
    void showMainFourRightButtons() override { record("showMainFourRightButtons", {}); }
    bool isPositionMovedEnough(QPoint a0, QPoint a1) override
    {
        record("isPositionMovedEnough", {arg(a0), arg(a1)});
        return result<bool>("isPositionMovedEnough");
    }
    void showQuizzingSetup() override { record("showQuizzingSetup", {}); }
    void setPreAuthoredQuizActivityId(QString a0) override { record("setPreAuthoredQuizActivityId", {arg(a0)}); }
    void showGroupsWindow() override { record("showGroupsWindow", {}); }
    void showMainMoreMenu() override { record("showMainMoreMenu", {}); }
    void showToolsMenu() override { record("showToolsMenu", {}); }
    void startPollingForResumedSession() override { record("startPollingForResumedSession", {}); }
    void checkScreenChange() override { record("checkScreenChange", {}); }
    void getLabelStyleSheetForTheme(clsVellTheme *a0, QString &a1, QString &a2) override
    {
        record("getLabelStyleSheetForTheme", {arg(a0), arg(a1), arg(a2)});
    }
    void makePreviousQuestionInCloseState() override { record("makePreviousQuestionInCloseState", {}); }
    void showScreenShotIndicatorDlg(QPixmap const &a0) override { record("showScreenShotIndicatorDlg", {arg(a0)}); }
    void showScreenShotSelectionDlg() override { record("showScreenShotSelectionDlg", {}); }
    bool multipleOptionsAvailableForScreenShot() override
    {
        record("multipleOptionsAvailableForScreenShot", {});
        return result<bool>("multipleOptionsAvailableForScreenShot");
    }
    bool isSelectedAppWindowClosed() override
    {
        record("isSelectedAppWindowClosed", {});
        return result<bool>("isSelectedAppWindowClosed");
    }
    void resetScreenShotSelections() override { record("resetScreenShotSelections", {}); }
    void scaleScreenShotToMinimumWidth(QPixmap &a0) override { record("scaleScreenShotToMinimumWidth", {arg(a0)}); }
    bool isGroupsQuestion() override
    {
        record("isGroupsQuestion", {});
        return result<bool>("isGroupsQuestion");
    }
    void adjustPollingActiveLabelsForGroupsQuestion() override
    {
        record("adjustPollingActiveLabelsForGroupsQuestion", {});
    }
    bool hasAttendanceLocationButton() override
    {
        record("hasAttendanceLocationButton", {});
        return result<bool>("hasAttendanceLocationButton");
    }
    void enableMainQuizButton() override { record("enableMainQuizButton", {}); }
    void enableMainPollingButton() override { record("enableMainPollingButton", {}); }
    void enableMainGroupsButton() override { record("enableMainGroupsButton", {}); }
    bool featureFlagSupportForMainTools() override
    {
        record("featureFlagSupportForMainTools", {});
        return result<bool>("featureFlagSupportForMainTools");
    }
    bool isTimerFeatureFlagOn() override
    {
        record("isTimerFeatureFlagOn", {});
        return result<bool>("isTimerFeatureFlagOn");
    }
    bool isReactionFeatureFlagOn() override
    {
        record("isReactionFeatureFlagOn", {});
        return result<bool>("isReactionFeatureFlagOn");
    }
    void updateMainToolbarToolsIcon(bool a0) override { record("updateMainToolbarToolsIcon", {arg(a0)}); }
    void hideAllMenus() override { record("hideAllMenus", {}); }
    void constructReactions() override { record("constructReactions", {}); }
    void disableReceivingReacions() override { record("disableReceivingReacions", {}); }
    void enableReceivingReacions() override { record("enableReceivingReacions", {}); }
    void hideWindowsBeforeCapture() override { record("hideWindowsBeforeCapture", {}); }
    void showWindowsAfterCapture() override { record("showWindowsAfterCapture", {}); }
    void initializeFocusFrame() override { record("initializeFocusFrame", {}); }
    void saveNewSize(QSize a0) override { record("saveNewSize", {arg(a0)}); }
};
