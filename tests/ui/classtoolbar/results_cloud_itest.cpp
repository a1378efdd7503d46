// The results window of the real class toolbar against the loopback cloud,
// as the instructor reads it: the short-answer list grouped by the course's
// case sensitivity and regrouped when the instructor switches it, the
// multiple-answer list in order of count with its rows in view, and the
// window following each new question while it shows the newest.

#include "ClassToolbarCloudStart.h"

#include "api/clsVellCourseSession.h"
#include "data/clsPollingResults.h"
#include "data/clsQuestionGrade.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellBarData.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "ui/dialogs/clsRetryDialogForm.h"
#include "ui/results/clsQuestionImageWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/results/clsVellQuestionListView.h"
#include "util/VellDebugOutput.h"

#include "support/LabelText.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudQuestionEdits.h"
#include "support/testcloud/TestCloudResults.h"
#include "support/testcloud/TestCloudServices.h"
#include "support/testcloud/TestCloudWordCloud.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

class ResultsScreenshots : public IScreenshot
{
public:
    bool takeScreenshot(QWidget *, QPixmap &picture) override
    {
        picture = QPixmap(320, 200);
        picture.fill(Qt::darkMagenta);
        return true;
    }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    bool takeScreenShotOfScreen(QScreen *, QPixmap &picture) override { return takeScreenshot(nullptr, picture); }
};

class ResultsToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::handlePollingStop;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_compareWindow;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_respondentCountLabel;
    using clsMainToolbarWindow::m_resultsWindow;
};

// A chart's rows as the instructor reads them, top to bottom: label and count.
using Rows = std::vector<std::pair<QString, int>>;

Rows chartRows(const clsVellBarChart *chart)
{
    Rows rows;
    if (!chart)
        return rows;
    for (int i = 0; i < chart->getBarCount(false); ++i) {
        const clsVellBarData *bar = chart->getBarData(i);
        if (bar && bar->m_count > 0)
            rows.emplace_back(bar->getLabel(), bar->m_count);
    }
    return rows;
}

std::string printed(const Rows &rows)
{
    QStringList parts;
    for (const auto &row : rows)
        parts << QStringLiteral("%1:%2").arg(row.first).arg(row.second);
    return parts.join(QLatin1Char(',')).toStdString();
}

// The routes a grade reaches the cloud by (method, pattern).
std::vector<std::pair<std::string, std::string>> resultsCloudGradeRoutes()
{
    using testcloud::TestCloudResults;
    return {{"PATCH", TestCloudResults::UPDATE_RESULT_PATCH},
            {"PATCH", TestCloudResults::BATCH_UPDATE_PATCH},
            {"POST", TestCloudResults::CREATE_RESULT_POST}};
}

class ResultsCloud : public ClassToolbarCloudStart<ResultsToolbar>
{
protected:
    void SetUp() override
    {
        m_savedCaptureDelay = VellDebugOutput::g_preScreenCaptureDelayMS;
        VellDebugOutput::g_preScreenCaptureDelayMS = 0;
        screenshot = &screenshots;
        edits.install(rig.base.cloud);
        wordCloud.install(rig.base.cloud);
        ClassToolbarCloudStart::SetUp();
        if (HasFatalFailure())
            return;
        rig.base.activities.install(rig.base.cloud.router(), rig.base.cloud.auth(), meetings);
        testcloud::TestCloudServices::linkShortAnswerCaseSensitivity(rig.base.activities, course, edits);
        toolbar->handleUpdateButtonImageFeatureFlagChanged(true);
    }

    void TearDown() override
    {
        ClassToolbarCloudStart::TearDown();
        VellDebugOutput::g_preScreenCaptureDelayMS = m_savedCaptureDelay;
    }

    // The course as the cloud keeps it, its configuration read as the main
    // window reads it before the class, then the class started with its
    // session and live channel.
    bool startCourse(bool shortAnswerCaseSensitive)
    {
        course.setCourseInformation(courseId(),
                                    testcloud::TestCloudCourse::withShortAnswerCaseSensitivity(
                                        testcloud::TestCloudCourse::demoCourseInformation(), shortAnswerCaseSensitive));
        QSignalSpy fetched(rig.classInfo.get(), &clsVellClassInfo::on_receivedSettingsPriorClass);
        if (!rig.classInfo->handleRequestCourseConfigurations(rig.base.courseId)
            || !waitUntil([&] { return fetched.count() > 0; })) {
            ADD_FAILURE() << "the course's configuration was not fetched";
            return false;
        }
        startClass();
        if (!waitUntil([&] { return classShown(); })) {
            ADD_FAILURE() << "no class session with a meeting";
            return false;
        }
        toolbar->m_courseSession->setHeartbeatInterval(600000);
        toolbar->m_courseSession->setVoteCollectionPassInterval(50);
        if (!rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); })) {
            ADD_FAILURE() << "the live channel was not connected";
            return false;
        }
        return true;
    }

    // A poll begun from the toolbar's type menu, once the cloud confirmed it.
    clsQuestionResults *startPoll(void (ResultsToolbar::*begin)())
    {
        const int before = toolbar->m_questions.size();
        (toolbar.get()->*begin)();
        if (!waitUntil([&] {
                return toolbar->m_pollStartConfirmed && toolbar->m_questions.size() == before + 1
                       && !toolbar->m_questions.last()->m_questionUuid.isEmpty();
            })) {
            ADD_FAILURE() << "the poll start was not confirmed";
            return nullptr;
        }
        return toolbar->m_questions.last();
    }

    void stopPoll(clsQuestionResults *record)
    {
        toolbar->handlePollingStop();
        EXPECT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }))
            << "the poll did not close";
    }

    // A student answers in the cloud, and the live channel says so.
    void answer(const clsQuestionResults *record, const std::string &student, const std::string &text)
    {
        const std::string questionId = s(record->m_questionUuid);
        rig.base.activities.addAnswer(questionId, student, text);
        EXPECT_GT(testcloud::TestCloudServices::announceAnswer(rig.pusher, questionId), 0u);
    }

    // A poll begun, answered by students (id, answer), stopped, then shown in
    // the results window opened from the toolbar; null after a failure.
    clsQuestionResults *closedPollInResults(void (ResultsToolbar::*begin)(),
                                            const std::vector<std::pair<std::string, std::string>> &answers,
                                            clsResultContents *&pane)
    {
        clsQuestionResults *record = startPoll(begin);
        if (!record)
            return nullptr;
        for (const auto &given : answers)
            answer(record, given.first, given.second);
        if (!waitUntil([&] { return record->getResponseCount() == int(answers.size()); })) {
            ADD_FAILURE() << "responses: " << record->getResponseCount();
            return nullptr;
        }
        stopPoll(record);
        pane = openResults();
        if (!pane || !pane->chartView() || !waitUntil([&] { return pane->questionData() == record; })) {
            ADD_FAILURE() << "the pane does not show the question";
            return nullptr;
        }
        return record;
    }

    // A short-answer poll two students answered "Paris" and one "Lyon",
    // closed and charted in the results; null after a failure.
    clsQuestionResults *closedCitiesPoll(clsResultContents *&pane)
    {
        clsQuestionResults *record =
            closedPollInResults(&ResultsToolbar::handlePollingStartSA,
                                {{"student-1", "Paris"}, {"student-2", "Paris"}, {"student-3", "Lyon"}}, pane);
        if (!record || !waitForRows(pane, {{QStringLiteral("Paris"), 2}, {QStringLiteral("Lyon"), 1}}, false))
            return nullptr;
        return record;
    }

    // The results window opened with the toolbar's results button (left
    // open: it moves on to the newest question by itself).
    clsResultContents *openResults()
    {
        if (toolbar->m_resultsWindow && toolbar->m_resultsWindow->isVisible())
            return toolbar->m_resultsWindow->resultContents();
        QAbstractButton *button = toolbar->m_actionButtons.value(QStringLiteral("POLLACT.results"));
        if (!button || !button->isEnabled()) {
            ADD_FAILURE() << "no results button to press";
            return nullptr;
        }
        button->click();
        if (!waitUntil([&] { return toolbar->m_resultsWindow && toolbar->m_resultsWindow->isVisible(); })) {
            ADD_FAILURE() << "the results window did not open";
            return nullptr;
        }
        return toolbar->m_resultsWindow->resultContents();
    }

    // Waits until the pane's main chart reads rows, in their order or in
    // any; false, with what it read, when it does not.
    bool waitForRows(clsResultContents *pane, Rows rows, bool inOrder = true)
    {
        const auto read = [&] {
            Rows shown = chartRows(pane->chartView() ? pane->chartView()->barChart() : nullptr);
            if (!inOrder)
                std::sort(shown.begin(), shown.end());
            return shown;
        };
        if (!inOrder)
            std::sort(rows.begin(), rows.end());
        if (waitUntil([&] { return read() == rows; }))
            return true;
        ADD_FAILURE() << "the chart reads " << printed(read()) << ", not " << printed(rows);
        return false;
    }

    // The pane's (or window's) button of that accessible name, pressed as the
    // instructor presses it.
    static bool pressViewButton(QWidget *pane, const QString &accessibleName)
    {
        for (QAbstractButton *button : pane->findChildren<QAbstractButton *>()) {
            if (button->accessibleName() == accessibleName && button->isVisible() && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        ADD_FAILURE() << "no button " << s(accessibleName) << " to press";
        return false;
    }

    // Nothing asks the vote collection for a fetch: no answer event waits,
    // and neither error flag (set around the live channel's subscription) is up.
    bool voteCollectionIdle() const
    {
        bool netError = false;
        bool pusherError = false;
        bool quizzing = false;
        QString quizQuestionId;
        return toolbar->getAnswerEventCount(netError, pusherError, quizzing, quizQuestionId) == 0 && !netError
               && !pusherError;
    }

    std::size_t tallyRequests() const
    {
        return rig.base.cloud.requests("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET).size();
    }

    testcloud::TestCloudQuestionEdits edits;
    testcloud::TestCloudWordCloud wordCloud;
    ResultsScreenshots screenshots;

private:
    int m_savedCaptureDelay = 0;
};

// ---- Short answers and the course's case sensitivity

struct CaseCase
{
    const char *name;
    bool courseCaseSensitive;
    Rows asAsked;  // the list while the course's setting holds
    Rows switched; // after the instructor picks the other setting
};

void PrintTo(const CaseCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShortAnswerCase : public ResultsCloud, public ::testing::WithParamInterface<CaseCase>
{};

TEST_P(ShortAnswerCase, TheListGroupsByTheSettingAndRegroupsWhenTheInstructorSwitchesIt)
{
    const CaseCase &c = GetParam();
    ASSERT_TRUE(startCourse(c.courseCaseSensitive));
    clsQuestionResults *record = startPoll(&ResultsToolbar::handlePollingStartSA);
    ASSERT_TRUE(record);
    clsResultContents *pane = openResults();
    ASSERT_TRUE(pane);
    answer(record, "student-1", "Paris");
    answer(record, "student-2", "paris");
    answer(record, "student-3", "Lyon");

    ASSERT_TRUE(waitUntil([&] { return pane->questionData() == record; })) << "the pane shows another question";
    EXPECT_TRUE(waitForRows(pane, c.asAsked, false));
    stopPoll(record);

    // The row reads the course's setting once the poll is over, and takes a pick.
    clsVellCustomCombo *combo = pane->caseSensitivityCombo();
    ASSERT_TRUE(combo);
    ASSERT_TRUE(waitUntil([&] { return pane->caseSensitivityRow()->isVisible() && combo->isEnabled(); }))
        << "the case-sensitivity row is not there to switch";
    EXPECT_EQ(combo->currentIndex(), c.courseCaseSensitive ? 1 : 0);
    combo->handleComboSelection(c.courseCaseSensitive ? 0 : 1);

    EXPECT_TRUE(waitForRows(pane, c.switched, false));
    EXPECT_EQ(edits.caseSensitivityOf(s(record->m_questionUuid)), !c.courseCaseSensitive);
}

INSTANTIATE_TEST_SUITE_P(
    Courses, ShortAnswerCase,
    ::testing::Values(
        CaseCase{"Insensitive",
                 false,
                 {{QStringLiteral("Paris"), 2}, {QStringLiteral("Lyon"), 1}},
                 {{QStringLiteral("Paris"), 1}, {QStringLiteral("paris"), 1}, {QStringLiteral("Lyon"), 1}}},
        CaseCase{"Sensitive",
                 true,
                 {{QStringLiteral("Paris"), 1}, {QStringLiteral("paris"), 1}, {QStringLiteral("Lyon"), 1}},
                 {{QStringLiteral("Paris"), 2}, {QStringLiteral("Lyon"), 1}}}),
    [](const ::testing::TestParamInfo<CaseCase> &info) { return std::string(info.param.name); });

// ---- Multiple answers

TEST_F(ResultsCloud, TheResponseListShowsEachCombinationInTheOrderItFirstCameWithItsRowsInView)
{
    ASSERT_TRUE(startCourse(false));
    clsQuestionResults *record = startPoll(&ResultsToolbar::handlePollingStartMA);
    ASSERT_TRUE(record);
    clsResultContents *pane = openResults();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(waitUntil([&] { return pane->questionData() == record; })) << "the pane shows another question";
    QCoreApplication::processEvents();
    const int heightBefore = toolbar->height();
    ASSERT_TRUE(pressViewButton(pane, QStringLiteral("Individual Responses")));
    clsVellBarChart *list = pane->chartView()->maResponsesChart();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); })) << "the response list is not shown";

    // One student after the other, each answer in the list before the next:
    // combinations of one option are not taken for that option.
    const std::vector<std::pair<std::string, std::string>> answers{
        {"student-1", "AB"}, {"student-2", "B"}, {"student-3", "AC"}, {"student-4", "AB"}, {"student-5", "D"}};
    int answered = 0;
    for (const auto &[student, choice] : answers) {
        answer(record, student, choice);
        ++answered;
        ASSERT_TRUE(waitUntil([&] {
            int shown = 0;
            for (const auto &row : chartRows(list))
                shown += row.second;
            return shown == answered;
        })) << "the list does not count "
            << answered << " answers: " << printed(chartRows(list));
    }
    const Rows expected{
        {QStringLiteral("A, B"), 2}, {QStringLiteral("B"), 1}, {QStringLiteral("A, C"), 1}, {QStringLiteral("D"), 1}};
    EXPECT_EQ(chartRows(list), expected) << printed(chartRows(list));
    // The list takes the room the overview had, and shows rows below its header.
    QCoreApplication::processEvents();
    EXPECT_EQ(toolbar->height(), heightBefore) << "the results shrank when the list opened";
    EXPECT_GE(list->lastBarShown(), 2) << "rows in view: " << list->lastBarShown() - list->firstBarShown() + 1;
}

// ---- The question the open results follow

TEST_F(ResultsCloud, OpenResultsShowingTheNewestQuestionMoveOnToEachNewPoll)
{
    ASSERT_TRUE(startCourse(false));
    clsQuestionResults *first = startPoll(&ResultsToolbar::handlePollingStartMC);
    ASSERT_TRUE(first);
    clsResultContents *pane = openResults();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(waitUntil([&] { return pane->questionData() == first; })) << "the pane shows another question";
    stopPoll(first);

    for (int number = 2; number <= 3; ++number) {
        SCOPED_TRACE(number);
        clsQuestionResults *next = startPoll(&ResultsToolbar::handlePollingStartMC);
        ASSERT_TRUE(next);
        answer(next, "student-1", "C");
        EXPECT_TRUE(waitUntil([&] { return pane->questionData() == next; }))
            << "the results show question " << (pane->questionData() ? pane->questionData()->m_questionIndex : 0);
        EXPECT_TRUE(waitForRows(pane, {{QStringLiteral("C"), 1}}));
        stopPoll(next);
    }
}

// ---- A live tally

// The rows of a list the instructor sees, top to bottom: each shown row lies
// below the last, from the list's first, and Tab goes through the rows in
// the list's order.
void expectRowsOnScreenInListOrder(clsVellBarChart *chart)
{
    const QList<clsVellBarChartHorizontalBar *> &rows = chart->horizontalBars();
    int bottom = -1;
    bool shownEnded = false;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i]->isVisible()) {
            shownEnded = i > 0;
            continue;
        }
        EXPECT_FALSE(shownEnded) << "row " << i << " is shown below a row left off";
        EXPECT_GE(rows[i]->y(), bottom) << "row " << i << " is drawn over the one above";
        bottom = rows[i]->geometry().bottom();
    }
    EXPECT_TRUE(!rows.isEmpty() && rows[0]->isVisible()) << "the list's first row is not on screen";
    QList<QWidget *> tabbed;
    QWidget *start = chart->sortByVotesButton();
    for (QWidget *w = start->nextInFocusChain(); w && w != start && tabbed.size() < rows.size();
         w = w->nextInFocusChain()) {
        if (rows.contains(static_cast<clsVellBarChartHorizontalBar *>(w)))
            tabbed << w;
    }
    QList<QWidget *> listed(rows.cbegin(), rows.cend());
    EXPECT_EQ(tabbed, listed) << "Tab does not go through the rows in the list's order";
}

// The open list of a poll follows each tally the cloud gives: an answer that
// comes gets its row below the others, a changed answer moves the counts and
// an answer no student still gives leaves the list. The rows of answers still
// given stay the rows on screen they were, in the order the answers came.
TEST_F(ResultsCloud, AnOpenListFollowsEachTallyAndKeepsTheRowsOfAnswersStillGiven)
{
    const struct
    {
        const char *name;
        void (ResultsToolbar::*begin)();
        QStringList answers; // in the order they come
    } kinds[] = {
        {"numeric", &ResultsToolbar::handlePollingStartNumeric, {"12", "7", "30", "5"}},
        {"short answer", &ResultsToolbar::handlePollingStartSA, {"Paris", "Lyon", "Nice", "Brest"}},
    };
    ASSERT_TRUE(startCourse(false));
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString &a = kind.answers[0];
        const QString &b = kind.answers[1];
        const QString &c = kind.answers[2];
        const QString &d = kind.answers[3];
        clsQuestionResults *record = startPoll(kind.begin);
        ASSERT_TRUE(record);
        clsResultContents *pane = openResults();
        ASSERT_TRUE(pane);
        ASSERT_TRUE(waitUntil([&] { return pane->questionData() == record; })) << "the pane shows another question";
        // Each answer in the list before the next: answers of one tally
        // come at the same time.
        answer(record, "student-1", s(a));
        ASSERT_TRUE(waitForRows(pane, {{a, 1}}));
        answer(record, "student-2", s(b));
        ASSERT_TRUE(waitForRows(pane, {{a, 1}, {b, 1}}));
        answer(record, "student-3", s(c));
        ASSERT_TRUE(waitForRows(pane, {{a, 1}, {b, 1}, {c, 1}}));
        clsVellBarChart *chart = pane->chartView()->barChart();
        const auto rowOf = [chart](const QString &label) {
            QPointer<clsVellBarChartHorizontalBar> found;
            for (clsVellBarChartHorizontalBar *row : chart->horizontalBars()) {
                if (row->data() && !row->data()->isOther() && row->data()->getLabel() == label)
                    found = row;
            }
            return found;
        };
        const QPointer<clsVellBarChartHorizontalBar> rowA = rowOf(a);
        const QPointer<clsVellBarChartHorizontalBar> rowB = rowOf(b);
        const QPointer<clsVellBarChartHorizontalBar> rowC = rowOf(c);
        ASSERT_TRUE(rowA && rowB && rowC);

        answer(record, "student-4", s(d));
        ASSERT_TRUE(waitForRows(pane, {{a, 1}, {b, 1}, {c, 1}, {d, 1}}));
        expectRowsOnScreenInListOrder(chart);
        EXPECT_EQ(rowOf(b), rowB) << "the row of an answer still given was made again";

        // The only student of b answers a instead.
        answer(record, "student-2", s(a));
        ASSERT_TRUE(waitForRows(pane, {{a, 2}, {c, 1}, {d, 1}}));
        EXPECT_EQ(rowOf(a), rowA) << "the row of an answer still given was made again";
        EXPECT_EQ(rowOf(c), rowC) << "the row of an answer still given was made again";
        EXPECT_TRUE(rowA->isVisible() && rowC->isVisible());
        EXPECT_TRUE(rowOf(b).isNull()) << "the list still holds an answer no student gives";
        EXPECT_TRUE(rowB.isNull() || !rowB->isVisible()) << "the row of an answer no student gives is on screen";
        expectRowsOnScreenInListOrder(chart);
        stopPoll(record);
        ASSERT_TRUE(waitForRows(pane, {{a, 2}, {c, 1}, {d, 1}}));
        expectRowsOnScreenInListOrder(chart);
    }
}

// ---- The question's image

// What an image window shows, against the poll's capture (ResultsScreenshots).
void expectShowsTheCapture(const clsQuestionImageWindow *window)
{
    ASSERT_TRUE(window) << "no image window opened";
    const QImage shown = window->image().toImage();
    EXPECT_EQ(shown.size(), QSize(320, 200));
    EXPECT_EQ(shown.pixelColor(160, 100), QColor(Qt::darkMagenta));
}

TEST_F(ResultsCloud, TheResultsAndCompareWindowsShowThePollsCaptureAsItsImage)
{
    ASSERT_TRUE(startCourse(false));
    ASSERT_TRUE(startPoll(&ResultsToolbar::handlePollingStartMC));
    // The record's capture has become its image file.
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(openResults());
    clsResultsWindow *results = toolbar->m_resultsWindow;

    emit results->questionListView()->on_currentSelectionDoubleClicked(1);
    expectShowsTheCapture(results->questionImageWindow());
    results->handleDestroyQuestionImageWindow();

    ASSERT_TRUE(pressViewButton(results, QStringLiteral("Open Compare Window")));
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_compareWindow && toolbar->m_compareWindow->isVisible(); }))
        << "the compare window did not open";
    emit toolbar->m_compareWindow->resultsWindow()->questionListView()->on_currentSelectionDoubleClicked(1);
    // The compare window opens the results window's image window.
    expectShowsTheCapture(results->questionImageWindow());
}

// ---- Replies the cloud could not give

// The questions view of one question as a cloud that lost its values sends it.
std::string resultsNullTally(const std::string &questionId)
{
    return R"({"activityId":null,"activityType":null,"questions":[{"questionId":")" + questionId
           + R"(","answerType":null,"responseCount":null,"answerOverview":null,"answerBuckets":null,)"
             R"("results":null,"userAnswers":null}]})";
}

std::string resultsTextCount(const std::string &questionId)
{
    return R"({"questions":[{"questionId":")" + questionId + R"(","answerType":"SINGLE_ANSWER","responseCount":"5"}]})";
}

// A tally the cloud could not give (an error status, a body of the wrong
// shape, a body cut short) is never shown as counts: the last good ones stay,
// and the question's end fetches the tally once more.
TEST_F(ResultsCloud, ATallyTheCloudCouldNotGiveKeepsTheLastCountsAndIsFetchedAgainAtTheQuestionsEnd)
{
    using testcloud::TestCloudFault;
    const struct
    {
        const char *name;
        std::function<TestCloudFault(const std::string &questionId)> fault;
    } cases[] = {
        {"counts of null", [](const std::string &id) { return TestCloudFault::malformedBody(resultsNullTally(id)); }},
        {"count as text", [](const std::string &id) { return TestCloudFault::malformedBody(resultsTextCount(id)); }},
        {"body cut short", [](const std::string &) { return TestCloudFault::truncatedBody(); }},
        {"server unavailable", [](const std::string &) { return TestCloudFault::withStatus(503); }},
    };
    ASSERT_TRUE(startCourse(false));
    const auto countLabel = [&] { return labelPlainText(toolbar->m_respondentCountLabel); };
    int poll = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string student = "case" + std::to_string(++poll) + "-student-";
        clsQuestionResults *record = startPoll(&ResultsToolbar::handlePollingStartMC);
        ASSERT_TRUE(record);
        const std::string questionId = s(record->m_questionUuid);
        QSignalSpy counts(toolbar->m_courseSession, &clsVellCourseSession::on_respondentCountChanged);
        // Nothing but answer events makes the vote collection fetch from here on.
        ASSERT_TRUE(waitUntil([&] { return voteCollectionIdle(); }));

        // Two answers and one event: one fetch, whose tally the toolbar shows.
        rig.base.activities.addAnswer(questionId, student + "1", "A");
        answer(record, student + "2", "B");
        ASSERT_TRUE(waitUntil([&] { return countLabel() == QStringLiteral("2") && voteCollectionIdle(); }))
            << "count label: " << s(countLabel());

        // Three more answers while the question runs and every tally the
        // cloud sends is unusable.
        rig.base.cloud.setFault("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET,
                                c.fault(questionId).whileTrue([activities = rig.base.activities, questionId] {
                                    const auto question = activities.question(questionId);
                                    return question && !question->ended;
                                }));
        rig.base.cloud.clearRequests();
        for (int i = 3; i <= 5; ++i)
            answer(record, student + std::to_string(i), "C");
        ASSERT_TRUE(waitUntil([&] { return tallyRequests() == 3 && voteCollectionIdle(); }))
            << tallyRequests() << " tally requests";
        EXPECT_EQ(s(countLabel()), "2");

        // Once the question has ended the cloud answers again, but no answer
        // is left to ask for the tally: the question's end fetches it once more.
        stopPoll(record);
        EXPECT_TRUE(waitUntil([&] { return record->getResponseCount() == 5; }))
            << "responses: " << record->getResponseCount();
        EXPECT_EQ(tallyRequests(), 4u);
        ASSERT_FALSE(counts.isEmpty());
        for (const QList<QVariant> &change : counts)
            EXPECT_GT(change.at(0).toInt(), 0) << "a count of no answers was shown";
        EXPECT_EQ(counts.last().at(0).toInt(), 5);
        rig.base.cloud.clearScripts("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET);
    }
}

// A tally whose question carries no response count is still the question's
// tally: its answers reach the question's results.
TEST_F(ResultsCloud, ATallyWithoutAResponseCountReachesTheQuestionsResults)
{
    ASSERT_TRUE(startCourse(false));
    clsQuestionResults *record = startPoll(&ResultsToolbar::handlePollingStartMC);
    ASSERT_TRUE(record);
    ASSERT_TRUE(waitUntil([&] { return voteCollectionIdle(); }));

    const std::string questionId = s(record->m_questionUuid);
    rig.base.activities.addAnswer(questionId, "student-1", "A");
    rig.base.activities.addAnswer(questionId, "student-2", "A");
    rig.base.activities.addAnswer(questionId, "student-3", "B");
    QJsonObject view =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(rig.base.activities.questionsViewDocument(s(record->m_activityId), questionId)))
            .object();
    QJsonArray questions = view.value(QStringLiteral("questions")).toArray();
    ASSERT_FALSE(questions.isEmpty());
    for (QJsonValueRef question : questions) {
        QJsonObject object = question.toObject();
        object.remove(QStringLiteral("responseCount"));
        question = object;
    }
    view.insert(QStringLiteral("questions"), questions);
    rig.base.cloud.setFault("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET,
                            testcloud::TestCloudFault::withStatus(200, QJsonDocument(view).toJson().toStdString()));
    EXPECT_GT(testcloud::TestCloudServices::announceAnswer(rig.pusher, questionId), 0u);

    // Choices are kept by their key, in lower case.
    const Answers expected{{QStringLiteral("a"), 2}, {QStringLiteral("b"), 1}};
    EXPECT_TRUE(waitUntil([&] { return record->getAnswers() == expected; }))
        << "the question holds "
        << printed(Rows(record->getAnswers().asKeyValueRange().begin(), record->getAnswers().asKeyValueRange().end()));
    rig.base.cloud.clearScripts("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET);
}

// The cloud refuses the grade of an answer the instructor marked correct, and
// the instructor cancels the retry: the answer is drawn as before, ungraded,
// not as a grade the cloud holds.
TEST_F(ResultsCloud, AGradeTheCloudRefusedIsUndoneWhenItsRetryIsCancelled)
{
    using testcloud::TestCloudResults;
    clsQuestionGradeSynchronizer::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
    ASSERT_TRUE(startCourse(false));
    clsResultContents *pane = nullptr;
    clsQuestionResults *record = closedCitiesPoll(pane);
    ASSERT_TRUE(record);

    const auto gradeRoutes = resultsCloudGradeRoutes();
    for (const auto &route : gradeRoutes)
        rig.base.cloud.setFault(route.first, route.second, testcloud::TestCloudFault::withStatus(500, "{}"));
    const auto gradeRequests = [&] {
        std::size_t n = 0;
        for (const auto &route : gradeRoutes)
            n += rig.base.cloud.requests(route.first, route.second).size();
        return n;
    };
    clsVellBarChart *chart = pane->chartView()->barChart();
    clsVellBarChartHorizontalBar *row = nullptr;
    for (clsVellBarChartHorizontalBar *bar : chart->horizontalBars()) {
        if (bar->data() && bar->data()->getLabel() == QStringLiteral("Paris"))
            row = bar;
    }
    ASSERT_TRUE(row) << "no row of the answer Paris";
    row->emitOnClick();
    EXPECT_TRUE(row->data()->isCorrect()) << "the click did not mark the answer correct";

    const auto retryDialog = []() -> QDialog * {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            const auto *context = dialog ? dialog->findChild<QLabel *>(QStringLiteral("lblContext")) : nullptr;
            if (dialog && dialog->isVisible() && context
                && context->text() == QStringLiteral("Unable to Save Your Grading Changes"))
                return dialog;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return gradeRequests() > 0 && retryDialog(); })) << "the refusal was not told";
    auto *cancel = retryDialog()->findChild<QPushButton *>(QStringLiteral("btnCancel"));
    ASSERT_TRUE(cancel);
    cancel->click();

    EXPECT_TRUE(waitUntil([&] { return !row->data()->isCorrect(); })) << "the refused grade is still drawn as saved";
    for (clsVellBarChartHorizontalBar *bar : chart->horizontalBars())
        EXPECT_FALSE(bar->data() && bar->data()->isCorrect()) << s(bar->data()->getLabel()) << " is drawn correct";
    EXPECT_FALSE(record->hasGrading());
    for (const auto &route : gradeRoutes)
        rig.base.cloud.clearScripts(route.first, route.second);
    clsQuestionGradeSynchronizer::setRetryDialogFactory({});
}

// Two grades of one question in flight at once, the cloud refusing one or
// both while it saves the other: once every refusal's retry is cancelled the
// chart marks correct exactly the answers the cloud holds as correct, however
// the answers to the two uploads came.
TEST_F(ResultsCloud, TwoGradesInFlightShowWhatTheCloudHoldsWhicheverIsRefused)
{
    using testcloud::TestCloudResults;
    clsQuestionGradeSynchronizer::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
    ASSERT_TRUE(startCourse(false));
    // The cloud refuses the uploads whose place (0 for the first grade of a
    // question, 1 for the second) is set in the mask. The first upload is
    // one request, sent before the second grade is made; the second may be
    // two (the answer's own result and the batch of the others), sent at
    // once and reaching the cloud in either order, so every request after
    // the first is the second upload's.
    testcloud::TestCloudServices::linkIssuedResults(rig.base.activities, rig.base.results);
    // Asked on the cloud's thread, which may still ask after this body ends.
    struct Refusals
    {
        std::atomic<unsigned> mask{0};
        std::atomic<int> requests{0};
    };
    const auto refusals = std::make_shared<Refusals>();
    const auto refusedNow = [refusals] {
        const unsigned place = refusals->requests++ == 0 ? 0u : 1u;
        return ((refusals->mask.load() >> place) & 1u) != 0;
    };
    const auto gradeRoutes = resultsCloudGradeRoutes();
    for (const auto &route : gradeRoutes)
        rig.base.cloud.setFault(route.first, route.second,
                                testcloud::TestCloudFault::withStatus(500, "{}").whileTrue(refusedNow));

    const QString paris = QStringLiteral("Paris");
    const QString lyon = QStringLiteral("Lyon");
    const struct
    {
        const char *name;
        unsigned refused;    // bit 0: the grade of Paris, bit 1: the grade of Lyon, made after it
        QStringList held;    // correct in the cloud afterwards
        QStringList notHeld; // not correct there (the second grade may carry Paris again)
    } cases[] = {
        {"the first refused after the second was saved", 1u, {lyon}, {}},
        {"the second refused after the first was saved", 2u, {paris}, {lyon}},
        {"both refused", 3u, {}, {paris, lyon}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        refusals->mask = c.refused;
        clsResultContents *pane = nullptr;
        clsQuestionResults *record = closedCitiesPoll(pane);
        ASSERT_TRUE(record);
        clsQuestionGrade &grade = record->m_pollingResults->m_grade;
        grade.setSyncStartPacing(100, 100, 100);
        refusals->requests = 0;
        clsVellBarChart *chart = pane->chartView()->barChart();
        const auto row = [&](const QString &label) -> clsVellBarChartHorizontalBar * {
            for (clsVellBarChartHorizontalBar *bar : chart->horizontalBars()) {
                if (bar->data() && bar->data()->getLabel() == label)
                    return bar;
            }
            return nullptr;
        };
        const auto shownCorrect = [&] {
            QStringList correct;
            for (clsVellBarChartHorizontalBar *bar : chart->horizontalBars()) {
                if (bar->data() && bar->data()->isCorrect())
                    correct << bar->data()->getLabel();
            }
            correct.sort();
            return correct;
        };
        const auto heldCorrect = [&] {
            QStringList correct;
            for (const std::string &id : rig.base.results.resultIds()) {
                const auto result = rig.base.results.result(id);
                if (result && result->questionId == s(record->m_questionUuid) && result->correct && !result->removed)
                    correct << QString::fromStdString(result->answer);
            }
            correct.removeDuplicates();
            correct.sort();
            return correct;
        };
        for (const QString &label : {QStringLiteral("Paris"), QStringLiteral("Lyon")}) {
            clsVellBarChartHorizontalBar *bar = row(label);
            ASSERT_TRUE(bar) << "no row of the answer " << s(label);
            bar->emitOnClick();
            ASSERT_TRUE(bar->data()->isCorrect()) << "the click did not mark " << s(label) << " correct";
        }
        ASSERT_EQ(grade.m_synchronizers.size(), 2);
        // Every upload answered: the saved ones saved, the refused ones
        // asking whether to try again.
        const auto upload = [&](int i) { return grade.m_synchronizers.value(i); };
        ASSERT_TRUE(waitUntil([&] {
            for (int i = 0; i < 2; ++i) {
                clsQuestionGradeSynchronizer *u = upload(i);
                const bool refused = (c.refused >> unsigned(i)) & 1u;
                if (!u
                    || (refused ? !(u->retryDialog() && u->retryDialog()->isVisible())
                                : u->m_status != clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED))
                    return false;
            }
            return true;
        })) << "the uploads were not both answered";
        for (int i = 0; i < 2; ++i) {
            if (!((c.refused >> unsigned(i)) & 1u))
                continue;
            auto *cancel = upload(i)->retryDialog()->findChild<QPushButton *>(QStringLiteral("btnCancel"));
            ASSERT_TRUE(cancel);
            cancel->click();
        }
        const QStringList held = heldCorrect();
        for (const QString &answer : c.held)
            EXPECT_TRUE(held.contains(answer)) << "the cloud does not hold " << s(answer) << " as correct";
        for (const QString &answer : c.notHeld)
            EXPECT_FALSE(held.contains(answer)) << "the cloud holds " << s(answer) << " as correct";
        EXPECT_TRUE(waitUntil([&] { return shownCorrect() == held; }))
            << "the chart marks " << s(shownCorrect().join(QLatin1Char(','))) << " correct, the cloud holds "
            << s(held.join(QLatin1Char(',')));
        EXPECT_EQ(record->hasGrading(), !held.isEmpty());
    }
    for (const auto &route : gradeRoutes)
        rig.base.cloud.clearScripts(route.first, route.second);
    clsQuestionGradeSynchronizer::setRetryDialogFactory({});
}

// A word cloud whose image came cut short says so in its pane, and once the
// cloud recovers the next view of it asks again, with no answer left to come.
TEST_F(ResultsCloud, AWordCloudThatCouldNotBeLoadedSaysSoAndIsAskedForAgainOnTheNextView)
{
    const std::string route = testcloud::TestCloudWordCloud::QUESTION_POST;
    rig.base.cloud.setFault("POST", route, testcloud::TestCloudFault::truncatedBody());
    ASSERT_TRUE(startCourse(false));
    clsResultContents *pane = nullptr;
    clsQuestionResults *record = closedPollInResults(&ResultsToolbar::handlePollingStartSA,
                                                     {{"student-1", "blue sky"}, {"student-2", "green sea"}}, pane);
    ASSERT_TRUE(record);
    ASSERT_TRUE(pressViewButton(pane, QStringLiteral("Word Duruv")));
    clsVellWordDuruv *view = pane->chartView()->wordDuruv();
    ASSERT_TRUE(view);
    const auto cloudRequests = [&] { return rig.base.cloud.requests("POST", route).size(); };
    ASSERT_TRUE(waitUntil([&] {
        return cloudRequests() > 0 && view->centerText() == clsVellWordDuruv::TEXT_LOAD_FAILED;
    })) << "pane text: "
        << s(view->centerText());
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->hasImage());
    EXPECT_TRUE(record->m_wordDuruvSvg.isEmpty()) << "a cut image was kept for the question";

    rig.base.cloud.clearScripts("POST", route);
    const std::size_t failedRequests = cloudRequests();
    ASSERT_TRUE(pressViewButton(pane, QStringLiteral("Responses")));
    ASSERT_TRUE(pressViewButton(pane, QStringLiteral("Word Duruv")));
    ASSERT_TRUE(waitUntil([&] { return cloudRequests() > failedRequests && view->hasImage(); }))
        << cloudRequests() << " cloud requests, pane text: " << s(view->centerText());
    EXPECT_EQ(wordCloud.received().back().questionId, s(record->m_questionUuid));
    EXPECT_EQ(record->m_wordDuruvSvg, view->imageBytes());
}

} // namespace
