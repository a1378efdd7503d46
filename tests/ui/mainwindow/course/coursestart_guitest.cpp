// The course-start chain of the real main window against the loopback cloud:
// page token, course configuration, user profile, base check, hand-over to
// the toolbar of the course's kind, the feature-flag callback, and the
// guards that end the chain.

#include "ui/mainwindow/course/CourseFixture.h"
#include "ui/mainwindow/course/SignInDuringClassFixture.h"
#include "ui/mainwindow/InClassConnections.h"

#include "ui/dialogs/dlgUsbBaseAlert.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/timer/timerDisplayDialog.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

#include "support/LogCapture.h"
#include "support/RecordingGlobalKeyTracker.h"
#include "support/testcloud/TestCloudPreAuthoredQuizzes.h"
#include "support/testcloud/TestCloudSignIn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

namespace {

using testcloud::TestCloudCourse;
using testcloud::TestCloudReply;
using testcloud::TestCloudSignIn;

const QString kCourse = QStringLiteral("c0ffee00-0000-4000-8000-00000000c001");
const QString kOtherCourse = QStringLiteral("c0ffee00-0000-4000-8000-00000000c002");
// What both toolbars refresh once the start-course flags are read, in order.
const QStringList kFlagRefreshCalls{
    QStringLiteral("updateQuestionTypesForToolbar"),
    QStringLiteral("handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange"),
    QStringLiteral("handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange"),
    QStringLiteral("handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange"),
};

class CourseStart : public SignedInCourseFixture
{
protected:
    // The profile the cloud answers from now on, with the keyboard-shortcut
    // entry when `shortcuts` is valid.
    void setProfile(const QJsonValue &shortcuts)
    {
        QJsonObject profile{{QStringLiteral("userid"), userId}, {QStringLiteral("email"), QStringLiteral("a@b.c")}};
        if (!shortcuts.isUndefined())
            profile.insert(QStringLiteral("enableKeyboardShortcuts"), shortcuts);
        rig.cloud.setReply("GET", TestCloudSignIn::PROFILE_GET,
                           TestCloudReply::json(200, QJsonDocument(profile).toJson().toStdString()));
    }

    // The chain from a page without a token, until the toolbar has the course.
    void startUntilHandedOver(TestToolbar &toolbar, const QString &courseId)
    {
        w->m_courseId = courseId;
        w->continueStartCourseAfterReceivingLoginAccessToken(QString());
        ASSERT_TRUE(toolbar.waitForCalls(QStringLiteral("handleStartClass"), 1, kWaitMs));
    }
};

// Before the in-class set-up has made the toolbars, a picked course has
// nowhere to go: the course list stays on screen and nothing else starts.
TEST_F(CourseStart, WithoutAToolbarTheWindowStaysAndNoClassWindowsAreMade)
{
    setProfile(QJsonValue::Undefined);
    w->m_mainToolbar = nullptr;
    w->m_eventToolbar = nullptr;
    ASSERT_TRUE(w->isVisible());
    LogCapture log;

    w->m_courseId = kCourse;
    w->continueStartCourseAfterReceivingLoginAccessToken(QString());
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("ignoring without a toolbar for the course")); },
                          kWaitMs));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->m_courseMenuEnabled);
    EXPECT_EQ(w->m_reactionsWindow, nullptr);
    EXPECT_EQ(w->m_timerDisplayDlg, nullptr);
}

TEST_F(CourseStart, AClassCourseGoesFromThePageTokenToTheClassToolbarAndContinuesAfterTheFlags)
{
    setProfile(QJsonValue::Undefined);
    RecordingGlobalKeyTracker tracker;
    ASSERT_TRUE(w->isVisible());
    rig.cloud.clearRequests();
    LogCapture log;

    w->onStartCourse(kCourse);
    ASSERT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleStartClass"), 1, kWaitMs))
        << log.lines().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(w->m_startCourseAccessToken, bearerToken);
    ASSERT_NE(w->m_classInfo, nullptr);
    const auto handOver = classToolbar.callsTo(QStringLiteral("handleStartClass")).front();
    EXPECT_EQ(handOver.args, (QVariantList{kCourse, TestToolbar::address(w->m_classInfo)}));
    EXPECT_EQ(eventToolbar.callCount(QStringLiteral("handleStartClass")), 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->m_courseMenuEnabled);
    EXPECT_NE(w->m_reactionsWindow, nullptr);
    EXPECT_NE(w->m_timerDisplayDlg, nullptr);
    EXPECT_FALSE(w->m_timerDisplayDlg->isVisible());
    EXPECT_EQ(w->getToolbar(), &classToolbar);
    EXPECT_TRUE(tracker.switches.isEmpty()) << "a profile without the entry switched the shortcuts";
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("cleanUp")), 0);
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudCourse::COURSE_GET).size(), 1u);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Starting course ") + kCourse));

    classToolbar.clearCalls();
    w->callbackFromRolloutReadBLEFeatureFlagForStartCourse(false);
    const QStringList classCalls{QStringLiteral("updateMultiControllerFeatureFlag"),
                                 QStringLiteral("handleUpdateRosterAccessColumn"),
                                 QStringLiteral("handleContinueStartClass")};
    EXPECT_EQ(classToolbar.callNames(), kFlagRefreshCalls + classCalls);
    const auto calls = classToolbar.calls();
    EXPECT_EQ(calls.at(0).args, QVariantList{false});
    EXPECT_EQ(calls.at(1).args, QVariantList{true});
    EXPECT_EQ(calls.at(2).args, QVariantList{false});
    EXPECT_EQ(calls.at(6).args, QVariantList{kCourse});
    EXPECT_TRUE(eventToolbar.calls().isEmpty());
    EXPECT_FALSE(log.anyContains(bearerToken)) << "the page's access token reached the log";
}

// The sign-in's read of the web-login view's token answers whenever that view
// runs the script. A course start that stored the page's token before the
// answer came keeps it: the class and the next course go out with it. The
// clicker votes an earlier run left are sent at the sign-in all the same,
// whenever and whatever the read answers.
TEST_F(CourseStart, AWebLoginReadAnsweredAfterAStartStoredThePageTokenLeavesThatToken)
{
    setProfile(QJsonValue::Undefined);
    w->m_webLoginAccessToken.clear();
    rig.cloud.clearRequests();
    gateway.calls.clear();
    LogCapture log;
    // The answer comes on a later pass of the event loop at the earliest: the
    // start below stores the page's token first.
    w->getWebLoginAccessToken();
    w->m_courseId = kCourse;
    w->continueStartCourseAfterReceivingLoginAccessToken(bearerToken);
    ASSERT_TRUE(
        waitUntil([&] { return log.anyContains(QStringLiteral("getWebLoginAccessToken() - runJavaScript()")); }));
    ASSERT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleStartClass"), 1, kWaitMs));
    // Compared, not printed: a failure must not put the token in the log.
    EXPECT_TRUE(w->m_webLoginAccessToken == bearerToken) << "the start's token was replaced";
    EXPECT_EQ(gateway.callsTo(QStringLiteral("replayHeldVotes")).size(), 1)
        << gateway.calls.join(QLatin1Char(' ')).toStdString();

    classToolbar.clearCalls();
    startUntilHandedOver(classToolbar, kOtherCourse);
    const auto configurations = rig.cloud.requests("GET", TestCloudCourse::COURSE_GET);
    ASSERT_EQ(configurations.size(), 2u);
    for (const auto &request : configurations) {
        EXPECT_TRUE(request.header("Authorization") == "Bearer " + bearerToken.toStdString()) << request.target;
        EXPECT_EQ(request.replyStatus, 200) << request.target;
    }

    // A read made after the start that finds no token (the sign-in view
    // holds none) leaves the class the one it has.
    log.clear();
    w->getWebLoginAccessToken();
    ASSERT_TRUE(
        waitUntil([&] { return log.anyContains(QStringLiteral("getWebLoginAccessToken() - runJavaScript()")); }));
    EXPECT_TRUE(w->m_webLoginAccessToken == bearerToken) << "an empty read took the class's token";
}

TEST_F(CourseStart, AnEventCourseWithoutPageTokenRunsOnTheEventToolbarUntilTheNextConfiguration)
{
    setProfile(QJsonValue::Undefined);
    setCourseKind(kCourse, "EVENT");
    startUntilHandedOver(eventToolbar, kCourse);
    EXPECT_TRUE(w->m_startCourseAccessToken.isEmpty());
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 0);
    EXPECT_EQ(w->getToolbar(), &eventToolbar);

    // The profile reaches the feature-flag reader, whose start-course answer
    // (here: its stored flags once the shortened wait ends) continues the start.
    eventToolbar.clearCalls();
    rig.featureFlags->setAnswerTimeout(50);
    w->handleUpdatedUserProfile(QJsonDocument(QJsonObject{{QStringLiteral("userid"), userId}}));
    ASSERT_TRUE(eventToolbar.waitForCalls(QStringLiteral("handleContinueStartClass"), 1, kWaitMs));
    EXPECT_EQ(eventToolbar.callNames(), kFlagRefreshCalls + QStringList{QStringLiteral("handleContinueStartClass")});
    EXPECT_TRUE(classToolbar.calls().isEmpty()) << classToolbar.callNames().join(QLatin1Char(',')).toStdString();

    // A class course started next: its configuration request clears the course kind.
    const QPointer<clsVellClassInfo> first = w->m_classInfo;
    timerDisplayDialog *timer = w->m_timerDisplayDlg;
    MovingReactionDialog *reactions = w->m_reactionsWindow;
    startUntilHandedOver(classToolbar, kOtherCourse);
    EXPECT_EQ(w->getToolbar(), &classToolbar);
    EXPECT_EQ(w->m_timerDisplayDlg, timer) << "the timer window was created again";
    EXPECT_EQ(w->m_reactionsWindow, reactions) << "the reactions window was created again";
    EXPECT_NE(w->m_classInfo, first.data());
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull()) << "the first class information was not released";
}

// The toolbars take a new keyboard-only mode in place: the class toolbar
// handed the course keeps its wiring to the window.
TEST_F(CourseStart, AChangedKeyboardShortcutModeReinitialisesBothToolbarsInPlaceBeforeTheHandOver)
{
    RecordingGlobalKeyTracker tracker;
    setProfile(true);
    int closingSeen = 0;
    QObject::connect(&classToolbar, &IMainToolbarWindow::emitToolbarClosing, [&] { ++closingSeen; });
    startUntilHandedOver(classToolbar, kCourse);

    EXPECT_EQ(tracker.switches, QList<bool>{true});
    EXPECT_TRUE(globalAccessibility);
    for (TestToolbar *toolbar : {&classToolbar, &eventToolbar}) {
        EXPECT_EQ(toolbar->callCount(QStringLiteral("reInitializeUIs")), 1);
        EXPECT_EQ(toolbar->callCount(QStringLiteral("cleanUp")), 0);
    }
    const QStringList order = classToolbar.callNames();
    EXPECT_LT(order.indexOf(QStringLiteral("reInitializeUIs")), order.indexOf(QStringLiteral("handleStartClass")));
    EXPECT_EQ(w->getToolbar(), &classToolbar);
    emit classToolbar.emitToolbarClosing();
    EXPECT_EQ(closingSeen, 1) << "the toolbar's connections were cut";

    // The toolbars now report the mode they were given. The same mode again
    // changes nothing; a value that is not a bool reads false.
    classToolbar.setResult(QStringLiteral("isUIBuiltForAccessibility"), true);
    eventToolbar.setResult(QStringLiteral("isUIBuiltForAccessibility"), true);
    const struct
    {
        const char *name;
        QJsonValue value;
        QList<bool> switches;
        int reInitializations;
    } cases[] = {
        {"unchanged", true, {true, true}, 1},
        {"missing", QJsonValue::Undefined, {true, true}, 1},
        {"text", QStringLiteral("yes"), {true, true, false}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject profile{{QStringLiteral("userid"), userId}};
        if (!c.value.isUndefined())
            profile.insert(QStringLiteral("enableKeyboardShortcuts"), c.value);
        w->handleReceivedUserProfile(QJsonDocument(profile));
        EXPECT_EQ(tracker.switches, c.switches);
        EXPECT_EQ(classToolbar.callCount(QStringLiteral("reInitializeUIs")), c.reInitializations);
        EXPECT_EQ(classToolbar.callCount(QStringLiteral("cleanUp")), 0);
    }
    EXPECT_FALSE(globalAccessibility);
}

// Answers the base-in-use alert with the button once it is up.
void answerBaseAlertWith(const char *buttonName, bool *answered)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, buttonName, answered] {
        auto *alert = qobject_cast<dlgUsbBaseAlert *>(QApplication::activeModalWidget());
        if (!alert)
            return;
        if (auto *button = alert->findChild<QPushButton *>(QString::fromLatin1(buttonName))) {
            *answered = true;
            button->click();
        } else {
            alert->reject();
        }
        poll->deleteLater();
    });
    poll->start(20);
}

TEST_F(CourseStart, ABaseInUseElsewhereAsksBeforeTheStartAndCancelStopsTheChain)
{
    setProfile(QJsonValue::Undefined);
    w->m_isUsbBaseConnected = true;
    gateway.usedByAnotherApplication = true;

    bool answered = false;
    answerBaseAlertWith("btnCancel", &answered);
    LogCapture log;
    w->m_courseId = kCourse;
    w->continueStartCourseAfterReceivingLoginAccessToken(QString());
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(waitUntil([&] { return w->m_classInfo && !QApplication::activeModalWidget(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->m_timerDisplayDlg, nullptr);
    EXPECT_FALSE(log.anyContains(QStringLiteral("Starting course")));

    answered = false;
    answerBaseAlertWith("btnContinueWithoutUSB", &answered);
    EXPECT_TRUE(w->continueStartCourseAfterGettingUserProfile());
    EXPECT_TRUE(answered);
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 1);
    EXPECT_FALSE(w->isVisible());

    // Not in use: no alert.
    gateway.usedByAnotherApplication = false;
    EXPECT_TRUE(w->continueStartCourseAfterGettingUserProfile());
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 2);
}

TEST_F(CourseStart, AFailedConfigurationShowsTheFatalErrorAndGoesNoFurther)
{
    rig.cloud.setReply("GET", TestCloudCourse::COURSE_GET, TestCloudReply::error(500, "down"));
    w->m_courseId = kCourse;
    rig.cloud.clearRequests();
    w->continueStartCourseAfterReceivingLoginAccessToken(QString());
    ASSERT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleFatalError"), 1, kWaitMs));
    EXPECT_EQ(
        classToolbar.callsTo(QStringLiteral("handleFatalError")).front().args,
        (QVariantList{QStringLiteral("Fatal Error"),
                      QStringLiteral("Quorix Duruv was unable to retrieve course information.\nUnable to continue.")}));
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 0);
    EXPECT_TRUE(rig.cloud.requests("GET", TestCloudSignIn::PROFILE_GET).empty());
    EXPECT_TRUE(w->isVisible());
}

// An event whose profile could not be read never ran: closing it after the
// fatal error brings the course list back without the event's survey.
TEST_F(CourseStart, AnEventWhoseStartFailedEndsWithoutItsSurvey)
{
    setCourseKind(kCourse, "EVENT");
    rig.cloud.setReply("GET", TestCloudSignIn::PROFILE_GET, TestCloudReply::error(500, "down"));
    w->initToolbar(); // the survey
    ASSERT_NE(w->m_eventSurveyModal, nullptr);
    w->onStartCourse(kCourse);
    ASSERT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleFatalError"), 1, kWaitMs));
    w->onCloseCourse(); // what the fatal error's dismissal does
    EXPECT_FALSE(w->m_eventSurveyModal->isVisible());
    EXPECT_TRUE(waitUntil([&] { return w->isVisible(); }));
}

TEST_F(CourseStart, EveryStepStopsWithItsLineWhenItsPreconditionIsGone)
{
    w->m_courseId = QStringLiteral("kept");
    {
        LogCapture log(LogCapture::Typed);
        w->onStartCourse(QString());
        EXPECT_TRUE(log.has("critical ignoring empty course id"));
        EXPECT_EQ(w->m_courseId, QStringLiteral("kept"));
    }
    const struct
    {
        const char *name;
        QString courseId;
        std::function<bool(MainWindow *)> step;
        const char *line;
    } cases[] = {
        {"configuration without class info", kCourse,
         [](MainWindow *m) { return m->continueStartCourseAfterGettingCourseConfigurations(); },
         "critical ignoring null m_classInfo"},
        {"profile without class info", kCourse,
         [](MainWindow *m) { return m->continueStartCourseAfterGettingUserProfile(); },
         "critical ignoring without current course configuration"},
        {"flags without class info", kCourse,
         [](MainWindow *m) { return m->continueStartCourseAfterGettingFeatueFlags(); },
         "critical ignoring without current course configuration"},
        {"flag callback without class info", kCourse,
         [](MainWindow *m) {
             m->callbackFromRolloutReadBLEFeatureFlagForStartCourse(true);
             return false;
         },
         "critical ignoring without current course configuration"},
        {"flag callback without course", QString(),
         [](MainWindow *m) {
             m->callbackFromRolloutReadBLEFeatureFlagForStartCourse(true);
             return false;
         },
         "critical callbackFromRolloutReadBLEFeatureFlagForStartCourse do not start a course due to empty course id"},
        {"start without course", QString(), [](MainWindow *m) { return m->continueStartCourse(); },
         "critical ignoring empty course id"},
    };
    ASSERT_EQ(w->m_classInfo, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w->m_courseId = c.courseId;
        LogCapture log(LogCapture::Typed);
        EXPECT_FALSE(c.step(w));
        EXPECT_TRUE(log.has(c.line)) << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(classToolbar.calls().isEmpty()) << classToolbar.callNames().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(eventToolbar.calls().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

// The course list's first address carries a pick: the window shows, its
// in-class set-up waits for the first paint, and the pick goes to the
// toolbars that set-up builds.
class CoursePickedBeforeTheSetUp : public CourseFixture
{
protected:
    CoursePickedBeforeTheSetUp()
        : CourseFixture(Toolbars::BuiltBySetUp)
    {
    }

    void SetUp() override
    {
        CourseFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn());
        ASSERT_TRUE(rig.waitForUpdateCheck());
        ASSERT_FALSE(w->isInClassActivitiesInitDone());
        w->initWebEngineView();
        w->connectSplashValues();
    }

    // The course picked on the page, until its toolbar has started it.
    void pickCourseOnThePage(LogCapture &log)
    {
        rig.webView()->setUrl(
            QUrl(rig.baseUrl() + QStringLiteral("/#/courses?qt.ui.title=Courses&qt.app.session.courseid=") + kCourse));
        ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("Starting course ") + kCourse); }, kWaitMs))
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }

    // The widgets of the class named, with the parent each has.
    static QList<QWidget *> widgetsOfClass(const char *className)
    {
        QList<QWidget *> found;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (qstrcmp(widget->metaObject()->className(), className) == 0)
                found.append(widget);
        }
        return found;
    }

    static QList<PreAuthoredQuizDialog *> quizPickers()
    {
        QList<PreAuthoredQuizDialog *> pickers;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *picker = qobject_cast<PreAuthoredQuizDialog *>(window))
                pickers.append(picker);
        }
        return pickers;
    }
};

TEST_F(CoursePickedBeforeTheSetUp, StartsItsToolbarOnceWithEveryConnectionOfTheSetUp)
{
    bool heldAtShow = false;
    bool toolbarAtShow = true;
    QObject::connect(w, &MainWindow::ready, w, [&] {
        heldAtShow = w->isInClassSetUpHeld();
        toolbarAtShow = w->m_mainToolbar != nullptr;
    });
    rig.cloud.clearRequests();
    LogCapture log;
    const QString started = QStringLiteral("Starting course ") + kCourse;

    pickCourseOnThePage(log);
    if (HasFatalFailure())
        return;

    EXPECT_TRUE(heldAtShow) << "the window was shown with the set-up already run";
    EXPECT_FALSE(toolbarAtShow);
    EXPECT_TRUE(w->isInClassActivitiesInitDone());
    EXPECT_NE(w->m_stateMachine, nullptr);
    EXPECT_EQ(w->getToolbar(), w->m_mainToolbar);
    EXPECT_FALSE(w->isVisible()) << "the class hides the course list";
    // Once: a later page script has answered, so a second start would have begun.
    EXPECT_EQ(runInPage(QStringLiteral("1")).toInt(), 1);
    EXPECT_EQ(log.lines().filter(started).size(), 1)
        << log.lines().filter(started).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudCourse::COURSE_GET).size(), 1u);
    expectEveryInClassConnection(w, rig.controller.get());
}

// The set-up leaves the quiz picker out; the instructor's first quizzing
// click builds it, and it lists the course's quizzes from the cloud.
TEST_F(CoursePickedBeforeTheSetUp, TheFirstQuizzingClickBuildsTheQuizPickerWithTheCoursesQuizzes)
{
    testcloud::TestCloudPreAuthoredQuizzes quizzes;
    testcloud::TestCloudPreAuthoredQuizzes::Quiz chapter;
    chapter.courseId = kCourse.toStdString();
    chapter.activityId = "quiz-ch1";
    chapter.name = "Chapter 1";
    chapter.totalQuestions = 12;
    chapter.totalPerformancePoints = 24.0;
    quizzes.addQuiz(chapter);
    quizzes.install(rig.cloud);
    LogCapture log;
    pickCourseOnThePage(log);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(w->isInClassActivitiesInitDone());
    EXPECT_TRUE(quizPickers().isEmpty()) << "the set-up built the quiz picker";
    // Nor does it build the quiz set-up forms, which nothing shows, or the
    // quiz results windows: the V2 and plain ones are never shown, and the
    // event toolbar, which started nothing, has none yet.
    for (const char *never :
         {"QuizSetup", "QuizWithPreAuthoredSetup", "clsQuizV2ResultsWindow", "clsQuizResultsWindow"})
        EXPECT_TRUE(widgetsOfClass(never).isEmpty()) << never;
    auto *eventToolbar = dynamic_cast<QWidget *>(w->m_eventToolbar);
    ASSERT_NE(eventToolbar, nullptr);
    for (QWidget *window : widgetsOfClass("clsQuizWithPreAuthoredResultsWindow"))
        EXPECT_NE(window->parentWidget(), eventToolbar) << "the event toolbar's quiz results window was built";

    auto *toolbar = dynamic_cast<QWidget *>(w->getToolbar());
    ASSERT_NE(toolbar, nullptr);
    clsMainToolbarSvgButton *quizzing = nullptr;
    for (clsMainToolbarSvgButton *button : toolbar->findChildren<clsMainToolbarSvgButton *>()) {
        if (button->accessibleName() == QLatin1String("Quiz"))
            quizzing = button;
    }
    ASSERT_NE(quizzing, nullptr);
    ASSERT_TRUE(quizzing->isButtonEnabled());
    rig.cloud.clearRequests();

    QTest::mouseClick(quizzing, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto pickers = quizPickers();
            return pickers.size() == 1 && pickers.front()->isVisible();
        },
        kWaitMs))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(quizPickers().front()->windowTitle(), QStringLiteral("Quorix Duruv - Select Quiz"));
    ASSERT_TRUE(waitUntil(
        [&] { return !rig.cloud.requests("GET", testcloud::TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET).empty(); },
        kWaitMs));
    const auto lists = rig.cloud.requests("GET", testcloud::TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET);
    EXPECT_NE(lists.front().path.find(kCourse.toStdString()), std::string::npos) << lists.front().path;
    // By the quiz set-up the class toolbar holds its one quiz results window,
    // hidden until a quiz has results to show.
    QList<QWidget *> classQuizResults;
    for (QWidget *window : widgetsOfClass("clsQuizWithPreAuthoredResultsWindow")) {
        if (window->parentWidget() == toolbar)
            classQuizResults.append(window);
    }
    ASSERT_EQ(classQuizResults.size(), 1);
    EXPECT_TRUE(classQuizResults.front()->isHidden());
}

// The page's sign-in ends while a class runs and the instructor signs in
// again on it: the window shown for the sign-in gives the toolbar back once
// the page holds its new token, and stays hidden until the class ends, when
// it shows the screen the page is on.
class SignInDuringClass : public SignInDuringClassFixture
{};

// The page's title "Courses" after its new sign-in may reach the window after
// it has hidden again; it must not bring the window back over the toolbar.
TEST_F(SignInDuringClass, TheWindowGivesTheToolbarBackAndThePagesNextTitleLeavesItHidden)
{
    startClassAndEndThePagesSignIn(kCourse);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(w->isVisible()) << "the class or the sign-in page alone showed the window during the class";

    // The toolbar's notice: Sign In.
    w->showForSignInDuringClass();
    ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));

    // The page signs in: its new token is stored, then it hands its login
    // token, and its title comes only after.
    const QString renewed = QString::fromStdString(rig.cloud.auth().issueBearerToken(userId.toStdString()));
    runInPage(QStringLiteral("sessionStorage.setItem('access_token', '%1'); 1").arg(renewed));
    const int raisedBefore = classToolbar.callCount(QStringLiteral("showAndRaise"));
    ASSERT_TRUE(pageGoesTo(QStringLiteral("#/courses?qt.app.action.login.token=login-2"),
                           [&] { return !w->isVisible() && w->m_webLoginAccessToken == renewed; }));
    EXPECT_GT(classToolbar.callCount(QStringLiteral("showAndRaise")), raisedBefore) << "the toolbar was not given back";

    ASSERT_TRUE(pageGoesTo(QStringLiteral("#/courses?qt.ui.title=Courses&qt.ui.width=800&qt.ui.height=600"),
                           [&] { return w->m_lastPageTitle == QStringLiteral("Courses"); }));
    EXPECT_FALSE(w->isVisible()) << "the page's title showed the window again over the toolbar";

    // The class ends, as the toolbar announces it: the window comes back with
    // the screen the page named meanwhile.
    classToolbar.setResult(QStringLiteral("meetingId"), QString());
    w->onCloseCourse();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "Courses");
}

} // namespace
