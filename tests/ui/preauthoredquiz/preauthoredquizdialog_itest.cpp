// The pre-authored quiz dialog against the loopback cloud: the list and start
// requests on the wire, how replies, failures and time-outs steer the dialog,
// the retry dialog's two answers, and the ways out of quiz set-up.

#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSettings.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "support/LateSizeReport.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudPreAuthoredQuizzes.h"
#include "ui/dialogs/dlgErrorRetryNetworkRequest.h"
#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/QMLQuickStartQuizSetup.h"
#include "ui/quiz/QuickStartQuizDialog.h"
#include "ui/quiz/TableModel.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

using VCM = clsVellConnectionManager;
using testcloud::TestCloudPreAuthoredQuizzes;

namespace {

// The QDialog base comes first because moc needs the QObject side of a multiple inheritance there.
// The cancel signal is declared on the fake itself, not overridden from the interface, so a test
// can emit it as though the user had cancelled.
class FakeQuickStartWindow : public QDialog, public IQuickStartQuizWindow
{
    Q_OBJECT

public:
    QWidget *quickStartWindow() override { return this; }
    void display() override
    {
        // Counted apart from visibility: a reused window may already be on screen, and only the
        // count tells a new display() from an old one.
        ++displays;
        show();
    }
    int getNumberOfQuestions() const override { return numberOfQuestions; }

    int displays = 0;
    int numberOfQuestions = 0;

signals:
    void on_CancelClicked();
};

// Hands out plain pointers and keeps a copy of each, so tests can drive the windows that the
// dialog under test works with. The factory deletes nothing. After a test deletes a window, the
// kept pointer dangles until the next make call overwrites it.
class FakeQuickStartFactory : public IQuickStartQuizFactory
{
public:
    IQuickStartQuizWindow *createQuickStartQuizDialog(IMainToolbarWindow *) override
    {
        ++dialogsMade;
        dialog = new FakeQuickStartWindow;
        return dialog;
    }
    // Only quick-start dialogs are counted in dialogsMade; making a setup window leaves the count
    // as it is.
    IQuickStartQuizWindow *createQmlQuickStartQuizSetup(IMainToolbarWindow *) override
    {
        setup = new FakeQuickStartWindow;
        return setup;
    }

    FakeQuickStartWindow *dialog = nullptr;
    FakeQuickStartWindow *setup = nullptr;
    int dialogsMade = 0;
};

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// Compared as exact text, so the parameter order matters too, and "null" is expected literally on
// the wire even though the toolbar has a meeting id to give.
const char *const kListQuery = "activityType=QUIZ&meetingId=null";

// Presses the retry dialog's button as the instructor does.
void pressRetryDialogButton(dlgErrorRetryNetworkRequest *retry, const char *objectName)
{
    // A fatal assertion in a helper leaves the helper only. If the button is missing, the calling
    // test is marked failed but runs on without the click.
    auto *button = retry->findChild<QPushButton *>(QString::fromLatin1(objectName));
    ASSERT_NE(button, nullptr) << objectName;
    // click() emits the signal before it returns, so whatever directly connected slots do can be
    // checked on the next line without waiting.
    button->click();
}

// Gives each test its own loopback cloud, connection manager, toolbar and dialog. Requests go over
// real HTTP, so what the dialog does on a reply needs waitUntil or waitForCalls, while what it
// does inside the call itself is checked straight away. Several tests rely on that difference to
// show that a step does not depend on the server.
class PreAuthoredQuizExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loopback address must be reached directly; a proxy configured on the machine would
        // otherwise receive the requests. The setting is process-wide.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        quizzes.addQuiz({"c-1", "quiz-1", "Chapter 1", 1, 6.0, true, ""});
        // The false flag leaves the aggregates out of the replies. The 12 questions and 2.5 points
        // given here therefore do not reach the dialog, which shows "0 Questions" and "0.00" for
        // this quiz.
        quizzes.addQuiz({"c-1", "quiz-2", "Chapter 2", 12, 2.5, false, ""});
        quizzes.install(cloud);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();

        // Both values are statics shared by every test in the program, so they are saved here
        // before being overridden and put back in TearDown.
        m_branch = VCM::BRANCH_SELECTION;
        m_activityUrl = VCM::g_activityServiceUrl;
        VCM::BRANCH_SELECTION = 0;
        VCM::g_activityServiceUrl = qs(cloud.baseUrl());

        core = std::make_unique<VCM>(&variables);
        cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        // Issued by the cloud for its instructor and handed to the main window below; tests
        // compare the Authorization header of the requests with this same token.
        token = qs(cloud.auth().issueBearerToken(cloud.auth().instructor().userId));
        // A borrowed pointer; core keeps the ownership. Tests set it to null to play a main window
        // without a connection manager, and can put it back from core.
        mainWindow.m_connectionManager = core.get();
        mainWindow.m_webLoginAccessToken = token;
        // The dialog's constructor takes only the toolbar and the factory, so the test's main
        // window has to be in place globally before the dialog is made.
        IMainWindow::g_singleton = &mainWindow;

        toolbar = std::make_unique<TestToolbar>();
        // False sends display() down the path that asks for the list; with true the dialog goes
        // straight to the quick start and requests nothing.
        toolbar->setResult("isRemoteOnly", false);
        // This id has to come back in the body of the start request.
        toolbar->setResult("meetingId", QStringLiteral("m-77"));
        // Shown first so that a later check for a hidden toolbar proves that the dialog hid it.
        toolbar->show();
        dialog = std::make_unique<PreAuthoredQuizDialog>(toolbar.get(), &factory);
    }

    void TearDown() override
    {
        // The dialog holds pointers to the toolbar and the factory, so it goes first. The main
        // window is withdrawn only after both are gone, which keeps it reachable while they are
        // destroyed.
        dialog.reset();
        toolbar.reset();
        IMainWindow::g_singleton = nullptr;
        VCM::BRANCH_SELECTION = m_branch;
        VCM::g_activityServiceUrl = m_activityUrl;
    }

    // display() and the list shown.
    void showList()
    {
        dialog->display(QStringLiteral("c-1"));
        // display() only sends the request; the window appears once the reply has been handled. A
        // time-out here ends this helper, not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    }

    testcloud::TestCloud cloud;
    TestCloudPreAuthoredQuizzes quizzes;
    QuorixVariables variables;
    // Made in SetUp rather than with the fixture, so that the service address is already
    // overridden. It keeps a pointer to variables, which is declared earlier and therefore
    // destroyed later.
    std::unique_ptr<VCM> core;
    FakeMainWindow mainWindow;
    QString token;
    FakeQuickStartFactory factory;
    std::unique_ptr<TestToolbar> toolbar;
    std::unique_ptr<PreAuthoredQuizDialog> dialog;

private:
    int m_branch = 0;
    QString m_activityUrl;
};

} // namespace

// Follows the whole successful path: one GET fills the table, one PATCH starts the chosen row, and
// the toolbar is told of the running quiz.
TEST_F(PreAuthoredQuizExchange, ListsTheCoursesQuizzesThenStartsTheChosenOneInTheMeeting)
{
    // The spy has to exist before the list is shown, since the screen is reset to its default
    // choice during that step.
    QSignalSpy defaults(dialog.get(), &PreAuthoredQuizDialog::setQuickStartQuizDefault);
    showList();

    const auto lists = cloud.requests("GET", TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET);
    ASSERT_EQ(lists.size(), 1u);
    const auto &list = lists.front();
    EXPECT_EQ(list.replyStatus, 200);
    EXPECT_EQ(list.path, "/v2/courses/c-1/activities");
    EXPECT_EQ(list.query, kListQuery);
    EXPECT_EQ(list.header("Authorization"), "Bearer " + token.toStdString());
    EXPECT_TRUE(list.hasHeader("Date"));
    // A GET without a body has no content to describe, so the header must be absent, not merely
    // empty.
    EXPECT_FALSE(list.hasHeader("Content-Type"));
    EXPECT_TRUE(list.body.empty());

    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(defaults.size(), 1);
    // The reply must stop the timer; left running, it would report a time-out over a list that has
    // already arrived.
    EXPECT_FALSE(dialog->isApiResponseTimerActive());
    ASSERT_EQ(dialog->quizzes().size(), 2);
    TableModel *model = dialog->tableModel();
    ASSERT_EQ(model->rowCount(), 2);
    const QStringList first{"1", "Chapter 1", "1 Question", "6.00"};
    const QStringList second{"2", "Chapter 2", "0 Questions", "0.00"}; // no aggregates in the reply
    for (int column = 1; column < 4; ++column) {
        // The three text roles must have consecutive values in the order name, questions, points:
        // column 2 reads QuizNameRole + 1, which is "1 Question" for the first row. The data is
        // read through column 0 with a role, not through separate model columns. Entry 0 of each
        // expected row, the row number, is not compared.
        const int role = TableModel::QuizNameRole + column - 1;
        EXPECT_EQ(model->data(model->index(0, 0), role).toString(), first.at(column));
        EXPECT_EQ(model->data(model->index(1, 0), role).toString(), second.at(column));
    }

    // Chosen to differ from the 2.0, 1.0 and true that a start must set, so the checks below
    // cannot pass on leftover values.
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = 7.0;
    clsVellCourseSettings::g_lastQuizPointsForCorrectResp = 7.0;
    clsVellCourseSettings::g_lastQuizResultsSharing = false;
    dialog->handleStartQuizClicked(0);
    // Checked before any waiting: the list is hidden and the course settings are reset within the
    // click itself, not when the reply comes.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(clsVellCourseSettings::g_lastQuizPointsPerQuestion, 2.0);
    EXPECT_EQ(clsVellCourseSettings::g_lastQuizPointsForCorrectResp, 1.0);
    EXPECT_TRUE(clsVellCourseSettings::g_lastQuizResultsSharing);
    ASSERT_TRUE(toolbar->waitForCalls("handlePreAuthoredQuizStarted"));

    const auto starts = cloud.requests("PATCH", TestCloudPreAuthoredQuizzes::START_PATCH);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts.front().replyStatus, 200);
    EXPECT_EQ(starts.front().path, "/v2/activities/quiz-1");
    // Compared byte for byte, so the JSON has to be compact and hold no other field.
    EXPECT_EQ(starts.front().body, R"({"meetingId":"m-77"})");
    EXPECT_EQ(starts.front().header("Content-Type"), "application/json");
    EXPECT_EQ(starts.front().header("Authorization"), "Bearer " + token.toStdString());
    // The arguments are the question count from the start reply and the activity id; quiz-1 was
    // added with 1 question.
    EXPECT_EQ(toolbar->callsTo("handlePreAuthoredQuizStarted").front().args,
              (QVariantList{1, QStringLiteral("quiz-1")}));
    EXPECT_EQ(dialog->activityId(), QStringLiteral("quiz-1"));
    EXPECT_FALSE(dialog->isApiResponseTimerActive());
    EXPECT_FALSE(dialog->retryDialog()->isVisible());
}

// Under load the window system can report the size round trip's small step
// after the restored size: the list keeps its size, with the toolbar hidden
// there would be nothing else on screen.
TEST_F(PreAuthoredQuizExchange, ALateNoticeOfTheSmallStepLeavesTheListItsSize)
{
    showList();
    const QSize shown = dialog->size();
    // Makes sure that the real size is far from 2 x 2, or the comparison below would prove
    // nothing.
    ASSERT_GT(shown.width(), 100);

    // Sent straight to the dialog without changing its real geometry, so only the dialog's own
    // handling of the event can alter the size. The arguments are the new size, then the old one.
    QResizeEvent late(QSize(2, 2), shown);
    QCoreApplication::sendEvent(dialog.get(), &late);
    QCoreApplication::processEvents();

    EXPECT_EQ(dialog->size(), shown);
    // The minimum is checked as well: a handler that took over the reported 2 x 2 as its limit
    // could leave the current size looking right.
    EXPECT_EQ(dialog->minimumSize(), shown);
    EXPECT_TRUE(dialog->isVisible());
}

// The window manager's own late report of it sets the window's size, not its
// limits: the list is never centred for 2 x 2 and stays where it was.
TEST_F(PreAuthoredQuizExchange, TheWindowSystemsLateReportOfTheSmallStepLeavesTheListWhereItWas)
{
    showList();
    ASSERT_GT(dialog->width(), 100);
    expectALateSizeReportLeavesItsPlace(dialog.get(), QSize(2, 2));
}

TEST_F(PreAuthoredQuizExchange, RemotesOnlyCourseOrEmptyListOpensTheQuickStartQuizDialog)
{
    struct Case
    {
        bool remoteOnly;
        const char *course;
        std::size_t listRequests;
    };
    // The first course does have quizzes, which shows that the remote-only answer alone decides
    // and that no list is requested. No quiz was added to the second, so there one request is made
    // and its empty list leads to the same window.
    for (const Case c : {Case{true, "c-1", 0u}, Case{false, "c-empty", 1u}}) {
        SCOPED_TRACE(c.course);
        cloud.clearRequests();
        toolbar->show();
        toolbar->setResult("isRemoteOnly", c.remoteOnly);
        // The window can be read before the first display() because constructing the dialog
        // already had it made. Both cases share it, so its count runs on: 0 to 1, then 1 to 2.
        const int displays = factory.dialog->displays;
        dialog->display(QString::fromLatin1(c.course));
        ASSERT_TRUE(waitUntil([&] { return factory.dialog->displays == displays + 1; }));
        EXPECT_EQ(cloud.requests("GET", TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET).size(), c.listRequests);
        EXPECT_FALSE(toolbar->isVisible());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(factory.dialog->isVisible());
        EXPECT_EQ(dialog->courseId(), QString::fromLatin1(c.course));
        factory.dialog->hide();
    }
    EXPECT_EQ(factory.dialogsMade, 1); // kept and reused
}

TEST_F(PreAuthoredQuizExchange, FailedListRequestRetriesWithTheCourseOrGivesTheToolbarBack)
{
    const std::string pattern = TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET;
    // A queued fault is used up by one request, so the retry further down gets the normal list
    // without any clean-up.
    cloud.queueFault("GET", pattern, testcloud::TestCloudFault::withStatus(503));
    LogCapture log;
    dialog->display(QStringLiteral("c-1"));
    dlgErrorRetryNetworkRequest *retry = dialog->retryDialog();
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    EXPECT_TRUE(log.anyContains(QStringLiteral("handleCoursePreAuthoredQuizRequestComplete")));
    EXPECT_EQ(retry->windowTitle(), PreAuthoredQuizDialog::TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_TITLE);
    EXPECT_FALSE(dialog->isVisible());

    // Retry: the same course is asked again and the list shows.
    pressRetryDialogButton(retry, "btnRetryWait");
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    // One request that failed and one that Retry sent.
    EXPECT_EQ(cloud.requests("GET", pattern).size(), 2u);
    // Hidden again so that the last check of this test can tell whether Cancel brought the list
    // back.
    dialog->hide();

    // Cancel after another failure: the toolbar comes back, nothing is re-sent.
    cloud.queueFault("GET", pattern, testcloud::TestCloudFault::withStatus(502));
    dialog->display(QStringLiteral("c-1"));
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    pressRetryDialogButton(retry, "btnCancel");
    EXPECT_EQ(toolbar->callCount("handleQuizzingWithPreAuthoredSetupCancelClicked"), 1);
    EXPECT_EQ(cloud.requests("GET", pattern).size(), 3u);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PreAuthoredQuizExchange, FailedStartShowsTheListAgainOnCancelAndResendsOnRetry)
{
    showList();
    const std::string pattern = TestCloudPreAuthoredQuizzes::START_PATCH;
    cloud.queueFault("PATCH", pattern, testcloud::TestCloudFault::withStatus(500));
    dialog->handleStartQuizClicked(1);
    dlgErrorRetryNetworkRequest *retry = dialog->retryDialog();
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    EXPECT_EQ(retry->windowTitle(), PreAuthoredQuizDialog::TEXT_START_PRE_CREATED_QUIZ_ERROR_TITLE);
    EXPECT_FALSE(dialog->isVisible());

    pressRetryDialogButton(retry, "btnCancel");
    // No waiting here: Cancel shows the list the dialog still holds, and the GET count below stays
    // at 1.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->tableModel()->rowCount(), 2);
    EXPECT_EQ(cloud.requests("GET", TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET).size(), 1u);
    EXPECT_EQ(cloud.requests("PATCH", pattern).size(), 1u);

    cloud.queueFault("PATCH", pattern, testcloud::TestCloudFault::withStatus(500));
    dialog->handleStartQuizClicked(1);
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    // Overwritten after the start was first sent, so the values checked below can only come from
    // Retry, which must reset the course settings just as a first start does.
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = 9.0;
    clsVellCourseSettings::g_lastQuizResultsSharing = false;
    pressRetryDialogButton(retry, "btnRetryWait");
    ASSERT_TRUE(toolbar->waitForCalls("handlePreAuthoredQuizStarted"));
    // Two starts that failed and the one that Retry sent.
    EXPECT_EQ(cloud.requests("PATCH", pattern).size(), 3u);
    EXPECT_EQ(clsVellCourseSettings::g_lastQuizPointsPerQuestion, 2.0);
    EXPECT_TRUE(clsVellCourseSettings::g_lastQuizResultsSharing);
    // This quiz's start reply carries no aggregates.
    EXPECT_EQ(toolbar->callsTo("handlePreAuthoredQuizStarted").front().args,
              (QVariantList{0, QStringLiteral("quiz-2")}));
    EXPECT_FALSE(dialog->isVisible());
}

// A request the time-out gave up is aborted: after Retry, answered at once,
// its late answer (a failure or the list) acts on nothing. Left to act, a late
// failure raised "Starting a pre-authored quiz failed" over the running quiz,
// and a late list reset the choice on the screen.
TEST_F(PreAuthoredQuizExchange, ARequestThatTimedOutIsGivenUpAndItsLateAnswerActsOnNothing)
{
    struct Case
    {
        const char *what;
        const char *method;
        const char *pattern;
        testcloud::TestCloudFault lateAnswer;
    };
    // Far longer than the 200 ms time-out set below, so the time-out strikes while the answer is
    // still about 2.8 seconds away.
    const auto late = std::chrono::milliseconds(3000);
    const Case cases[] = {
        {"quiz list", "GET", TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET, testcloud::TestCloudFault::delayed(late)},
        {"quiz start", "PATCH", TestCloudPreAuthoredQuizzes::START_PATCH,
         testcloud::TestCloudFault::withStatus(503).after(late)},
    };
    // The manager is a child of the dialog. Its finished signal also comes for aborted replies,
    // which lets the test count ended requests whether they were answered or given up.
    auto *network = dialog->findChild<QNetworkAccessManager *>();
    ASSERT_NE(network, nullptr);
    dlgErrorRetryNetworkRequest *retry = dialog->retryDialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool start = std::string(c.method) == "PATCH";
        // A start needs a loaded list. It is loaded before the requests are cleared, the time-out
        // is shortened and the spies are made, so it neither counts in the checks nor runs into
        // the 200 ms limit.
        if (start)
            showList();
        cloud.clearRequests();
        dialog->setApiResponseTimeout(200);
        QSignalSpy ended(network, &QNetworkAccessManager::finished);
        QSignalSpy defaults(dialog.get(), &PreAuthoredQuizDialog::setQuickStartQuizDefault);
        cloud.queueFault(c.method, c.pattern, c.lateAnswer);
        LogCapture log;
        if (start)
            dialog->handleStartQuizClicked(0);
        else
            dialog->display(QStringLiteral("c-1"));
        ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
        EXPECT_TRUE(log.anyContains(QStringLiteral("handleApiResponseTimedout")));

        // The Retry's answer comes at once, well within the usual wait.
        dialog->setApiResponseTimeout(PreAuthoredQuizDialog::API_RESPONSE_TIMEOUT_SECONDS * 1000);
        pressRetryDialogButton(retry, "btnRetryWait");
        EXPECT_FALSE(retry->isVisible());
        // Both requests ended: the one given up and the one Retry sent.
        ASSERT_TRUE(waitUntil([&] { return ended.size() == 2; }));
        // Only the list case has a window to wait for; in the start case the picker has to stay
        // hidden.
        ASSERT_TRUE(waitUntil([&] { return start || dialog->isVisible(); }));
        QCoreApplication::processEvents();

        EXPECT_EQ(cloud.requests(c.method, c.pattern).size(), 2u);
        EXPECT_FALSE(retry->isVisible()) << "the late answer raised the retry dialog";
        EXPECT_FALSE(dialog->isApiResponseTimerActive());
        if (start) {
            EXPECT_EQ(toolbar->callCount("handlePreAuthoredQuizStarted"), 1);
            EXPECT_FALSE(dialog->isVisible()) << "the quiz picker came back while the quiz runs";
            // Two start requests were on the wire, but the first was met by the queued 503, so the
            // cloud recorded a single start.
            ASSERT_EQ(quizzes.starts().size(), 1u);
        } else {
            EXPECT_EQ(defaults.size(), 1) << "the late list set the screen back to its default choice";
            EXPECT_EQ(dialog->tableModel()->rowCount(), 2);
            dialog->hide();
        }
    }
}

TEST_F(PreAuthoredQuizExchange, EmptyOrMalformedReplyBodiesAreIgnored)
{
    for (const auto &fault : {testcloud::TestCloudFault::emptyBody(), testcloud::TestCloudFault::malformedBody()}) {
        cloud.clearRequests();
        cloud.queueFault("GET", TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET, fault);
        dialog->display(QStringLiteral("c-1"));
        ASSERT_TRUE(cloud.waitForRequest("GET", TestCloudPreAuthoredQuizzes::QUIZ_LIST_GET));
        // The stopped timer is the sign that the reply has been handled, since an ignored body
        // leaves no window to wait for.
        ASSERT_TRUE(waitUntil([&] { return !dialog->isApiResponseTimerActive(); }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->retryDialog()->isVisible());
        // An unusable body must not be taken for an empty list, which would open the quick-start
        // window.
        EXPECT_EQ(factory.dialog->displays, 0);
    }
    EXPECT_EQ(toolbar->callCount("handlePreAuthoredQuizStarted"), 0);
}

// A list that cannot even be asked for gives the instructor the toolbar back,
// with the list failure on the retry dialog, instead of no window at all.
TEST_F(PreAuthoredQuizExchange, ListThatCannotBeRequestedGivesTheToolbarBackWithTheFailure)
{
    struct Case
    {
        const char *what;
        const char *course;
        bool withConnection;
        const char *log;
    };
    const Case cases[] = {
        {"empty course", "", true, "sendRequestToGetCoursePreAuthoredQuizList() called with empty argument"},
        {"no connection manager", "c-1", false, "No connection manager"},
    };
    dlgErrorRetryNetworkRequest *retry = dialog->retryDialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mainWindow.m_connectionManager = c.withConnection ? core.get() : nullptr;
        // The toolbar's calls add up over the cases, so each one is measured from its own starting
        // count.
        const int givenBack = toolbar->callCount("handleQuizzingWithPreAuthoredSetupCancelClicked");
        LogCapture log;

        dialog->display(QString::fromLatin1(c.course));
        // Nothing is waited for from here on: the failure has to be dealt with before display()
        // returns.
        EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.log)));
        EXPECT_FALSE(dialog->isApiResponseTimerActive());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(toolbar->callCount("handleQuizzingWithPreAuthoredSetupCancelClicked"), givenBack + 1);
        EXPECT_TRUE(retry->isVisible());
        EXPECT_EQ(retry->windowTitle(), PreAuthoredQuizDialog::TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_TITLE);
        retry->hide();
    }
    // Gives a request that was wrongly posted the chance to go out before the count is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(cloud.requestCount(), 0u);
}

// A start that cannot even be sent leaves the instructor the list, with the
// start failure on the retry dialog, instead of no window at all.
TEST_F(PreAuthoredQuizExchange, StartThatCannotBeSentBringsTheListBackWithTheFailure)
{
    // Kept in a course of its own, so the two-row list of "c-1" that the other cases use is
    // unchanged.
    quizzes.addQuiz({"c-noid", "", "Without id", 3, 3.0, true, ""});
    struct Case
    {
        const char *what;
        const char *course;
        int row;
        bool withConnection;
        const char *log;
    };
    const Case cases[] = {
        {"row outside the list", "c-1", 5, true, "sendRequestToStartPreAuthoredQuiz() called with invalid quizIndex"},
        {"quiz without activity id", "c-noid", 0, true,
         "sendRequestToStartPreAuthoredQuiz() called with empty activityId"},
        {"no connection manager", "c-1", 0, false, "No connection manager"},
    };
    dlgErrorRetryNetworkRequest *retry = dialog->retryDialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Put back at the start of each case because the list can only be loaded with a
        // connection; the case that needs none loses it after the list is up.
        mainWindow.m_connectionManager = core.get();
        dialog->display(QString::fromLatin1(c.course));
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
        mainWindow.m_connectionManager = c.withConnection ? core.get() : nullptr;
        // Drops the list request just made; otherwise the final count could not be 0.
        cloud.clearRequests();
        LogCapture log;

        dialog->handleStartQuizClicked(c.row);
        EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.log)));
        // The list and the retry dialog are both on screen, which is why Cancel below has nothing
        // to bring back.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(retry->isVisible());
        EXPECT_EQ(retry->windowTitle(), PreAuthoredQuizDialog::TEXT_START_PRE_CREATED_QUIZ_ERROR_TITLE);
        EXPECT_FALSE(dialog->isApiResponseTimerActive());

        // Cancel leaves the list where it is.
        pressRetryDialogButton(retry, "btnCancel");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(toolbar->isVisible());
        // Without this the wait at the top of the next case would be satisfied by the old list.
        dialog->hide();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(cloud.requestCount(), 0u);
    EXPECT_EQ(toolbar->callCount("handlePreAuthoredQuizStarted"), 0);
}

TEST_F(PreAuthoredQuizExchange, CourseAndActivityIdsAreEncodedIntoOneSegment)
{
    // Encoding the slash as %2F keeps "a/../b" in one segment. The id ".." needs more: dots are
    // legal in a path, and "%2E%2E" still counts as a parent segment when a URL is normalised, so
    // the percent sign is encoded as well and %2E becomes %252E.
    const std::pair<const char *, const char *> ids[] = {
        {"a/../b", "a%2F..%2Fb"}, {"x?y=1", "x%3Fy%3D1"}, {"..", "%252E%252E"}};
    for (const auto &[id, encoded] : ids) {
        SCOPED_TRACE(id);
        // The id serves as activity id and name within "c-odd". The loop then uses the same text
        // as a course id, a course to which no quiz was added.
        quizzes.addQuiz({"c-odd", id, id, 1, 1.0, true, ""});
        cloud.clearRequests();
        dialog->display(QString::fromLatin1(id));
        // Matched by method alone, since these paths are unusual; the target compared below is the
        // path and query as sent, still encoded.
        const auto list = cloud.waitForRequest([](const testcloud::TestCloudRequest &r) { return r.method == "GET"; });
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->target, std::string("/v2/courses/") + encoded + "/activities?" + kListQuery);
        ASSERT_TRUE(waitUntil([&] { return !dialog->isApiResponseTimerActive(); }));
    }

    QCoreApplication::processEvents();
    // The replies for the odd course ids may have opened either window, so both are put away
    // before the real list is shown.
    factory.dialog->hide();
    dialog->retryDialog()->hide();
    dialog->display(QStringLiteral("c-odd"));
    ASSERT_TRUE(waitUntil([&] { return dialog->quizzes().size() == 3 && dialog->isVisible(); }));
    for (int row = 0; row < 3; ++row) {
        // Relies on the list keeping the order in which the quizzes were added, so that row 0 is
        // "a/../b" and row 2 is "..".
        const auto &[id, encoded] = ids[row];
        SCOPED_TRACE(id);
        cloud.clearRequests();
        // The list is not shown again between the rows; the dialog keeps its quizzes after a
        // start, so the next row can still be started.
        dialog->handleStartQuizClicked(row);
        const auto start =
            cloud.waitForRequest([](const testcloud::TestCloudRequest &r) { return r.method == "PATCH"; });
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(start->target, std::string("/v2/activities/") + encoded);
        ASSERT_TRUE(waitUntil([&] { return !dialog->isApiResponseTimerActive(); }));
    }
}

TEST_F(PreAuthoredQuizExchange, EveryWayOutOfQuizSetUpTellsTheToolbar)
{
    showList();
    QSignalSpy cancelled(dialog.get(), &PreAuthoredQuizDialog::on_CancelClicked);
    dialog->handleCancelClicked();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(cancelled.size(), 1);

    // Shown directly instead of through display(), which would send another list request.
    dialog->show();
    dialog->reject(); // Escape
    EXPECT_EQ(cancelled.size(), 2);

    // Next: the list goes and the quick-start dialog comes.
    dialog->show();
    dialog->handleNextClicked();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(factory.dialog->displays, 1);
    // Cancelling in either quick-start window is passed on as the dialog's own cancel signal,
    // taking the count from 2 to 4.
    emit factory.dialog->on_CancelClicked();
    emit factory.setup->on_CancelClicked();
    EXPECT_EQ(cancelled.size(), 4);
}

TEST_F(PreAuthoredQuizExchange, QuestionCountComesFromTheQuickStartDialog)
{
    // Set on the quick-start dialog only. The setup window still says 0, so a 7 shows which of the
    // two is asked, whatever the method's name suggests.
    factory.dialog->numberOfQuestions = 7;
    EXPECT_EQ(dialog->getNumberOfQuestionsFromQmlQuickStartQuiz(), 7);

    // A quick-start dialog that went away is made again before it is opened.
    delete factory.dialog;
    // The dialog must notice that the window was deleted and answer 0 instead of reading through a
    // stale pointer. Asking for the count does not make a new window; opening it does, as
    // dialogsMade shows below.
    EXPECT_EQ(dialog->getNumberOfQuestionsFromQmlQuickStartQuiz(), 0);
    dialog->handleNextClicked();
    EXPECT_EQ(factory.dialogsMade, 2);
    EXPECT_EQ(factory.dialog->displays, 1);
}

TEST(PreAuthoredQuizQuickStartWindows, MadeByDefaultAndAFailedMakeGivesTheToolbarBack)
{
    TestToolbar toolbar;
    {
        // Without a factory argument the dialog makes the real windows. The accessors return the
        // interface, so the casts tell which class is behind it.
        PreAuthoredQuizDialog dialog(&toolbar);
        EXPECT_NE(dynamic_cast<QuickStartQuizDialog *>(dialog.quickStartQuizDialog()), nullptr);
        EXPECT_NE(dynamic_cast<QMLQuickStartQuizSetup *>(dialog.qmlQuickStartQuizSetup()), nullptr);
    }

    // Without a quick-start window the instructor is not left without any window.
    struct NoQuickStartFactory : IQuickStartQuizFactory
    {
        IQuickStartQuizWindow *createQuickStartQuizDialog(IMainToolbarWindow *) override { return nullptr; }
        IQuickStartQuizWindow *createQmlQuickStartQuizSetup(IMainToolbarWindow *) override { return nullptr; }
    } factory;
    PreAuthoredQuizDialog dialog(&toolbar, &factory);
    QSignalSpy cancelled(&dialog, &PreAuthoredQuizDialog::on_CancelClicked);
    LogCapture log;
    // With no window to open, Next acts as a cancel: the signal that gives the toolbar back is
    // emitted once and the reason is logged.
    dialog.handleNextClicked();
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_TRUE(log.anyContains(QStringLiteral("No quick-start quiz window")));
    EXPECT_EQ(dialog.getNumberOfQuestionsFromQmlQuickStartQuiz(), 0);
}

TEST(PreAuthoredQuizRows, QuestionCountAndPointsTexts)
{
    struct Case
    {
        int questions;
        double points;
        const char *questionText;
        const char *pointsText;
    };
    // Only a count of exactly 1 takes the singular; 0 and 12 take the plural. Points always get
    // two decimals, so 6 becomes "6.00" and 12.5 becomes "12.50".
    for (const Case c : {Case{1, 6, "1 Question", "6.00"}, Case{0, 2.5, "0 Questions", "2.50"},
                         Case{12, 12.5, "12 Questions", "12.50"}}) {
        PreAuthoredQuiz quiz{QStringLiteral("Q"), QStringLiteral("a"), c.questions, c.points};
        // The row index counts from 0 and the shown number from 1, so index 2 gives "3".
        EXPECT_EQ(PreAuthoredQuizDialog::quizRow(2, quiz),
                  (QStringList{"3", "Q", QString::fromLatin1(c.questionText), QString::fromLatin1(c.pointsText)}));
    }
}

TEST(PreAuthoredQuizRows, ListReplyThatIsNotAnArrayHasNoQuizzes)
{
    EXPECT_TRUE(PreAuthoredQuizDialog::parseQuizList(QJsonDocument::fromJson(R"({"activityId":"a"})")).isEmpty());
    const auto list = PreAuthoredQuizDialog::parseQuizList(QJsonDocument::fromJson(
        R"([{"activityId":"a","name":"N","activityAggregates":{"totalQuestions":4,"totalPerformancePoints":3.5}},7])"));
    // The 7 is not an object, yet it still takes up a place as a quiz without an id, so rows match
    // the positions in the reply. Starting such a row is refused because its activity id is empty.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).totalQuestions, 4);
    EXPECT_EQ(list.at(0).totalPerformancePoints, 3.5);
    EXPECT_TRUE(list.at(1).activityId.isEmpty());
}

#include "preauthoredquizdialog_itest.moc"
