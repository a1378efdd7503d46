// The main window's feature flags, the flag override window and the user
// profile that hands the signed-in user to the feature-flag reader.
#include "FlagsWindowRig.h"

#include "featureflags/RolloutUser.h"

#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"

#include <QKeySequence>
#include <QNetworkAccessManager>
#include <QShortcut>

namespace {

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// Each test begins with the launch's flag evaluation finished. Tests that need signed requests
// call signIn() and then look at HasFatalFailure(), because a failed ASSERT in a helper ends the
// helper only, not the test.
class WindowFeatureFlags : public FlagsWindowRigTest
{
protected:
    void SetUp() override
    {
        FlagsWindowRigTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function only; without this check
        // the lines below would use a window that may not have been started.
        if (HasFatalFailure())
            return;
        // Before the page has answered, the evaluated flags are off.
        EXPECT_FALSE(rig.window->getBLEFeatureFlag());
        EXPECT_FALSE(rig.window->getLateAttendanceFeatureFlag());
        // The launch evaluation has answered and run its continuation.
        ASSERT_TRUE(rig.waitForUpdateCheck());
    }

    // Signs the REST core in as the cloud's demo instructor, so signed
    // requests pass. The window's own after-sign-in steps are not under test
    // here: a stand-in takes the core's call to them.
    void signIn()
    {
        // Takes the singleton's place only while the core signs in. It lives on this function's
        // stack, so the singleton must not point to it once the function returns.
        FakeMainWindow afterSignIn;
        IMainWindow::g_singleton = &afterSignIn;
        const auto account = rig.cloud.auth().instructor();
        rig.window->m_connectionManager->advanceToAuthState(qs(account.userId), qs(account.secretKey));
        const bool signedIn = waitUntil(
            [&] { return rig.window->m_connectionManager->state() == clsVellConnectionManager::STATE_AUTHENTICATED; });
        IMainWindow::g_singleton = rig.window.get();
        ASSERT_TRUE(signedIn) << "state " << rig.window->m_connectionManager->state();
        // Drops the requests made so far, so that counts such as profileRequests() start from zero
        // in the test.
        rig.cloud.clearRequests();
    }

    std::size_t profileRequests() const { return rig.cloud.requests("GET", kProfilePath).size(); }

    static constexpr const char *kProfilePath = "/pelvar/v4/profile";
};

TEST_F(WindowFeatureFlags, SettledFlagsHaveTheirValuesAndEvaluatedOnesFollowTheReader)
{
    MainWindow *w = rig.window.get();
    // The rig's flag service is given three flags and none of them is in this table, so these
    // values are expected whatever the service answers.
    const struct
    {
        const char *name;
        bool (MainWindow::*getter)() const;
        bool value;
    } settled[] = {
        {"SelectCaptureScreen", &MainWindow::getSelectCaptureScreenFeatureFlag, true},
        {"V2ScreenCapture", &MainWindow::getV2ScreenCaptureFeatureFlag, false},
        {"HideEventSurvey", &MainWindow::getHideEventSurveyFeatureFlag, false},
        {"RemoteOnly", &MainWindow::getRemoteOnlyFeatureFlag, true},
        {"ResultsDeleteApi", &MainWindow::getResultsDeleteApiFeatureFlag, true},
        {"UpdatePollSaAnswersAfterDelete", &MainWindow::getUpdatePollSaAnswersAfterDeleteFeatureFlag, true},
        {"Timer", &MainWindow::getTimerFeatureFlag, true},
        {"Reactions", &MainWindow::getReactionsFeatureFlag, true},
        {"ReactionsForEvents", &MainWindow::getReactionsForEventsFeatureFlag, true},
        {"MultiController", &MainWindow::getMultiControllerFeatureFlag, true},
        {"TimerForEvents", &MainWindow::getTimerForEventsFeatureFlag, true},
        {"RemovePelvarApi", &MainWindow::getRemovePelvarApiFeatureFlag, true},
    };
    for (const auto &f : settled)
        EXPECT_EQ((w->*f.getter)(), f.value) << f.name;
    // The interface the lower layers ask through.
    const IMainWindow *asLowerLayersSee = w;
    EXPECT_TRUE(asLowerLayersSee->getPusherFailoverFeatureFlag());
    EXPECT_TRUE(asLowerLayersSee->getSaCaseSensitivityFeatureFlag());
    EXPECT_TRUE(asLowerLayersSee->getStemSupportFeatureFlag());
    EXPECT_TRUE(asLowerLayersSee->getV2WordDuruvFeatureFlag());
    EXPECT_TRUE(asLowerLayersSee->getEventFeedbackFeatureFlag());

    // The reader's answers for the development key: late attendance and BLE on.
    EXPECT_TRUE(asLowerLayersSee->getLateAttendanceFeatureFlag());
    EXPECT_FALSE(asLowerLayersSee->getRosterAccessFeatureFlag());
    EXPECT_TRUE(w->getBLEFeatureFlag());
    // Each getter reads its own value of the reader.
    rig.featureFlags->m_lateAttendanceFeatureFlag = false;
    rig.featureFlags->m_rosterAccessFeatureFlag = true;
    rig.featureFlags->m_bleFeatureFlag = false;
    EXPECT_FALSE(asLowerLayersSee->getLateAttendanceFeatureFlag());
    EXPECT_TRUE(asLowerLayersSee->getRosterAccessFeatureFlag());
    EXPECT_FALSE(w->getBLEFeatureFlag());
}

TEST_F(WindowFeatureFlags, RolloutKeyIsTheSelectedServerSetsAndDevelopmentOtherwise)
{
    const QString qa = QStringLiteral("11111111-1111-4111-8111-111111111111");
    const QString dev = QStringLiteral("22222222-2222-4222-8222-222222222222");
    const QString beta = QStringLiteral("33333333-3333-4333-8333-333333333333");
    const QString prod = QStringLiteral("44444444-4444-4444-8444-444444444444");
    // Replaces the rig's development key after the launch evaluation has used it. The four keys
    // differ, so a set that picks another set's key is noticed.
    clsDeploymentSettings::setValues({{clsDeploymentSettings::KEY_ROLLOUT_KEY_QA, qa},
                                      {clsDeploymentSettings::KEY_ROLLOUT_KEY_DEV, dev},
                                      {clsDeploymentSettings::KEY_ROLLOUT_KEY_BETA, beta},
                                      {clsDeploymentSettings::KEY_ROLLOUT_KEY_PROD, prod}});
    const struct
    {
        int branch;
        QString key;
    } rows[] = {{0, dev}, {1, qa}, {2, dev}, {3, beta}, {4, prod}, {5, dev}, {-1, dev}};
    // The key is worked out at each call from the static server set. Sets 0 and 2 both give the
    // development key, and so do 5 and -1, which lie outside the known sets 0 to 4.
    for (const auto &r : rows) {
        MainWindow::BRANCH_SELECTION = r.branch;
        EXPECT_EQ(rig.window->getCurrentRolloutKey(), r.key) << "server set " << r.branch;
    }
}

// Calls the continuation six times on one window. The first call makes the shortcut and the
// network manager; the later ones may only switch the shortcut on or off by the page title of the
// moment.
TEST_F(WindowFeatureFlags, OverrideShortcutIsMadeOnceAndEnabledOnTheCourseListOnly)
{
    MainWindow *w = rig.window.get();
    EXPECT_EQ(w->m_ffOverrideShortcut, nullptr);
    // The title is matched in any letter case, so both "COURSES & EVENTS" and "courses" enable the
    // shortcut, while "Course Settings" does not. The last row also shows that a disabled shortcut
    // is enabled again.
    const struct
    {
        const char *title;
        bool enabled;
    } rows[] = {
        {"Courses", true}, {"COURSES & EVENTS", true}, {"Sign In", false}, {"Course Settings", false},
        {"", false},       {"courses", true},
    };
    QShortcut *first = nullptr;
    QNetworkAccessManager *manager = nullptr;
    for (const auto &r : rows) {
        w->m_lastPageTitle = QLatin1String(r.title);
        w->initFeatureFlagsContinue();
        ASSERT_NE(w->m_ffOverrideShortcut, nullptr);
        ASSERT_NE(w->m_profileNetworkManager, nullptr);
        if (!first) {
            first = w->m_ffOverrideShortcut;
            manager = w->m_profileNetworkManager;
        }
        // The same objects have to be reused: Qt treats two enabled shortcuts with the same keys
        // in one window as ambiguous and then activates neither.
        EXPECT_EQ(w->m_ffOverrideShortcut, first);
        EXPECT_EQ(w->m_profileNetworkManager, manager);
        EXPECT_EQ(w->m_ffOverrideShortcut->isEnabled(), r.enabled) << r.title;
    }
    EXPECT_EQ(first->key(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma));
    // As children of the window, the shortcut and the manager are deleted together with it.
    EXPECT_EQ(first->parent(), w);
    EXPECT_EQ(manager->parent(), w);
}

TEST_F(WindowFeatureFlags, ProfileReplyHandsTheUserToTheReader)
{
    signIn();
    if (HasFatalFailure())
        return;
    // This call makes m_profileNetworkManager, so it comes before the profile is requested.
    rig.window->initFeatureFlagsContinue();
    // True says only that the request went out. The reply is handled later in the event loop,
    // hence the waits below.
    ASSERT_TRUE(rig.window->requestUserProfile());
    const auto seen = rig.cloud.waitForRequest("GET", kProfilePath);
    ASSERT_TRUE(seen.has_value());
    const auto account = rig.cloud.auth().instructor();
    // Signed as the signed-in user, and answered.
    EXPECT_EQ(seen->authUserId, account.userId);
    EXPECT_EQ(seen->replyStatus, 200);
    EXPECT_TRUE(seen->body.empty());

    // Only the user id is waited for. The other fields are read straight after it, so the window
    // has to hand them over in the same step.
    ASSERT_TRUE(waitUntil([&] { return rig.featureFlags->rolloutUser().userId == qs(account.userId); }));
    const RolloutUser &user = rig.featureFlags->rolloutUser();
    EXPECT_EQ(user.email, qs(account.email));
    EXPECT_EQ(user.firstName, qs(account.firstName));
    EXPECT_EQ(user.lastName, qs(account.lastName));
    EXPECT_EQ(user.institutionId, qs(account.institutionId));
    // Not asked for: the override window stays hidden.
    EXPECT_FALSE(rig.featureFlags->isVisible());
}

TEST_F(WindowFeatureFlags, ProfileWithoutInstitutionStillSetsTheUserAndReachesTheLogWithoutTheirNameOrEmail)
{
    signIn();
    if (HasFatalFailure())
        return;
    rig.window->initFeatureFlagsContinue();
    LogCapture log(LogCapture::Typed);
    // Stands in for the cloud's own answer to the next profile request. It has no institution,
    // which must come out as an empty id and not stop the user from being set.
    rig.cloud.queueReply("GET", kProfilePath,
                         testcloud::TestCloudReply::json(200, R"({"userid":"u-7","email":"w.quarrington@example.edu",)"
                                                              R"("firstName":"Wilhelmina","lastName":"Quarrington",)"
                                                              R"("enableKeyboardShortcuts":false})"));
    ASSERT_TRUE(rig.window->requestUserProfile());
    ASSERT_TRUE(waitUntil([&] { return rig.featureFlags->rolloutUser().userId == QStringLiteral("u-7"); }));
    const RolloutUser &user = rig.featureFlags->rolloutUser();
    EXPECT_EQ(user.email, QStringLiteral("w.quarrington@example.edu"));
    EXPECT_EQ(user.firstName, QStringLiteral("Wilhelmina"));
    EXPECT_EQ(user.lastName, QStringLiteral("Quarrington"));
    EXPECT_TRUE(user.institutionId.isEmpty());

    // The profile reached the log as its shape only.
    EXPECT_TRUE(log.anyContains(QStringLiteral("email(25)")));
    // The email is looked for in two pieces, the part before the at sign and the domain, so that a
    // line holding just one of them fails as well.
    for (const QString &line : log.lines()) {
        for (const char *value : {"Wilhelmina", "Quarrington", "w.quarrington", "example.edu"})
            EXPECT_FALSE(line.contains(QLatin1String(value))) << line.toStdString();
    }
}

TEST_F(WindowFeatureFlags, FailedOrUnusableProfileRepliesAreLoggedAndIgnored)
{
    signIn();
    if (HasFatalFailure())
        return;
    rig.window->initFeatureFlagsContinue();
    // A marker user: if one of the replies below were accepted, it would replace this id, which is
    // compared at the end.
    rig.featureFlags->setUser(RolloutUser{QStringLiteral("before"), {}, {}, {}, {}});
    // With this set, an accepted profile would also open the override window and clear the flag,
    // so both are checked after the three replies.
    MainWindow::showFFWindow = true;

    {
        // Each case has a capture of its own, so a message logged for an earlier reply cannot end
        // the wait of a later one.
        LogCapture log(LogCapture::Typed);
        rig.cloud.queueFault("GET", kProfilePath, testcloud::TestCloudFault::withStatus(500));
        ASSERT_TRUE(rig.window->requestUserProfile());
        ASSERT_TRUE(
            waitUntil([&] { return log.contains(QtCriticalMsg, QStringLiteral("handleUserProfileComplete")); }));
        // Qt's name for the network error that HTTP status 500 becomes.
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("InternalServerError")));
    }
    {
        LogCapture log(LogCapture::Typed);
        // Valid JSON of the wrong shape: the profile object sits inside an array, and its user id
        // must not be picked out of there.
        rig.cloud.queueReply("GET", kProfilePath, testcloud::TestCloudReply::json(200, R"([{"userid":"u-9"}])"));
        ASSERT_TRUE(rig.window->requestUserProfile());
        ASSERT_TRUE(
            waitUntil([&] { return log.contains(QtCriticalMsg, QStringLiteral("ignoring userProfileResponse:")); }));
    }
    {
        LogCapture log(LogCapture::Typed);
        // The body breaks off after the key, so it does not parse as JSON. The wait accepts a
        // message of any level here, unlike in the two cases above.
        rig.cloud.queueReply("GET", kProfilePath, testcloud::TestCloudReply::json(200, "{\"userid\":"));
        ASSERT_TRUE(rig.window->requestUserProfile());
        ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("user profile:")); }));
    }
    EXPECT_EQ(rig.featureFlags->rolloutUser().userId, QStringLiteral("before"));
    // No reply reached the user: the request for the override window stands.
    EXPECT_TRUE(MainWindow::showFFWindow);
    EXPECT_FALSE(rig.featureFlags->isVisible());

    // Without a REST core nothing is sent.
    LogCapture log(LogCapture::Typed);
    clsVellConnectionManager *core = rig.window->m_connectionManager;
    // The core is taken away for this one call and put back before the expectations, so the rest
    // of the test and the tear-down find it in place.
    rig.window->m_connectionManager = nullptr;
    // Counts requests on all routes, so a request sent anywhere else would be noticed too.
    const std::size_t before = rig.cloud.requestCount();
    EXPECT_FALSE(rig.window->requestUserProfile());
    rig.window->m_connectionManager = core;
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("No connection manager")));
    EXPECT_EQ(rig.cloud.requestCount(), before);
}

// Follows the whole round: the shortcut sets showFFWindow and reloads the reader's page, the
// page's initialisation asks for the profile, and the reply sets the user, clears the flag and
// shows the window.
TEST_F(WindowFeatureFlags, OverrideShortcutReloadsTheReaderAndShowsItWithTheUsersFlags)
{
    signIn();
    if (HasFatalFailure())
        return;
    MainWindow *w = rig.window.get();
    w->m_lastPageTitle = QStringLiteral("Courses");
    w->initFeatureFlagsContinue();
    ASSERT_TRUE(w->m_ffOverrideShortcut->isEnabled());

    QSignalSpy reloaded(rig.featureFlags.get(), &ReadFeatureFlags::loadDone);
    // Sends the shortcut's signal directly, so the test needs neither a key press nor a window
    // with the keyboard focus.
    emit w->m_ffOverrideShortcut->activated();
    EXPECT_TRUE(MainWindow::showFFWindow);
    // The page loads again, reports its initialisation, the profile follows
    // and the reader shows its override window for that user.
    ASSERT_TRUE(waitUntil([&] { return rig.featureFlags->isVisible(); }));
    EXPECT_GE(reloaded.size(), 1);
    EXPECT_FALSE(MainWindow::showFFWindow);
    // Exactly one, which can be checked because signIn() cleared the requests that came before.
    EXPECT_EQ(profileRequests(), 1u);
    EXPECT_EQ(rig.featureFlags->rolloutUser().userId, qs(rig.cloud.auth().instructor().userId));

    // The reader's later initialisations no longer ask for the profile.
    LogCapture log;
    // showFFWindow is false again by now, and that flag is what makes an initialisation ask for
    // the profile.
    emit rig.featureFlags->on_initRolloutDone();
    EXPECT_FALSE(log.has("bool MainWindow::requestUserProfile()"));
}

TEST_F(WindowFeatureFlags, FailedCourseStartStepsShowTheToolbarsFatalError)
{
    MainWindow *w = rig.window.get();
    const struct
    {
        void (MainWindow::*handler)(QString);
        const char *logWord;
        const char *text;
    } rows[] = {
        {&MainWindow::handleFailedCourseSettings, "handleFailedCourseSettings",
         "Quorix Duruv was unable to retrieve course information.\nUnable to continue."},
        {&MainWindow::handleFailedUserProfile, "handleFailedUserProfile",
         "Quorix Duruv was unable to retrieve user profile.\nUnable to continue."},
    };
    // Both handlers take the reason as text and are called through a member pointer, so each goes
    // through the same two cases: without a toolbar and with one.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.logWord);
        // Without a course toolbar: logged only.
        {
            LogCapture log(LogCapture::Typed);
            (w->*r.handler)(QStringLiteral("timed out"));
            EXPECT_TRUE(log.contains(QtCriticalMsg, QLatin1String(r.logWord)));
            EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("timed out")));
        }
        TestToolbar toolbar;
        w->m_mainToolbar = &toolbar;
        (w->*r.handler)(QStringLiteral("timed out"));
        // The toolbar is local to this round, so the window lets go of it before the assertion,
        // which could leave the test early.
        w->m_mainToolbar = nullptr;
        const auto calls = toolbar.callsTo(QStringLiteral("handleFatalError"));
        ASSERT_EQ(calls.size(), 1);
        // The toolbar gets a fixed title and text; the reason "timed out" is not among the
        // arguments and is looked for only in the log.
        EXPECT_EQ(calls.first().args, QVariantList({QStringLiteral("Fatal Error"), QString::fromUtf8(r.text)}));
    }
}

} // namespace
