#pragma once
// A chart view inside a stand-in results pane of a given instance number,
// with the toolbar and main window the charts reach, and question records
// with given tallies.

#include <QCoreApplication>
#include <QEvent>
#include <QLatin1Char>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "api/clsQuestionTypes.h"
#include "api/clsVellConnectionManager.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellBarData.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/IChartViewHost.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellEmptyResponsesView.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"
#include "ui/customcontrols/clsVellQuizFeedback.h"
#include "ui/customcontrols/clsVellTargetViewer.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "util/AnswerBody.h"

namespace chartviewtest {

// Grade uploads go to a local port nobody listens on, never off the machine.
class LocalOnlyActivityService
{
public:
    LocalOnlyActivityService()
        : m_branch(clsVellConnectionManager::BRANCH_SELECTION)
        , m_url(clsVellConnectionManager::g_activityServiceUrl)
    {
        clsVellConnectionManager::BRANCH_SELECTION = 0;
        clsVellConnectionManager::g_activityServiceUrl = QStringLiteral("http://127.0.0.1:1");
    }
    ~LocalOnlyActivityService()
    {
        clsVellConnectionManager::BRANCH_SELECTION = m_branch;
        clsVellConnectionManager::g_activityServiceUrl = m_url;
    }

private:
    int m_branch;
    QString m_url;
};

using Buckets = std::vector<std::pair<QString, int>>;

// The results pane as the view sees it.
class TestPane : public QWidget, public IChartViewHost
{
public:
    explicit TestPane(int instance)
        : instance(instance)
    {
    }
    int getInstance() const override { return instance; }
    int instance;
};

struct ChartViewRig
{
    // quiz: the pane is a quiz results pane with feedback and answer-key panels.
    explicit ChartViewRig(int instance = 0, bool quiz = false)
        : pane(instance)
    {
        if (quiz) {
            feedback = new clsVellQuizFeedback(nullptr, false);
            answerKey = new clsVellQuizAnswerKey(nullptr);
        }
        view = new clsVellChartView(&pane, feedback, answerKey);
        auto *layout = new QVBoxLayout(&pane);
        layout->addWidget(view);
        pane.resize(640, 480);
        pane.show();
    }
    ~ChartViewRig()
    {
        delete view;
        delete feedback;
        delete answerKey;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Which of the view's widgets are not hidden, by name.
    QStringList shown() const
    {
        const std::vector<std::pair<const char *, QWidget *>> all{
            {"bar", view->barChart()},
            {"empty", view->emptyView()},
            {"maCorrect", view->maCorrectHeaderChart()},
            {"maPartial", view->maPartiallyCorrectHeaderChart()},
            {"maPartialBody", view->maPartiallyCorrectResponsesChart()},
            {"maIncorrect", view->maIncorrectHeaderChart()},
            {"maIncorrectBody", view->maIncorrectResponsesChart()},
            {"maResponses", view->maResponsesChart()},
            {"confidence", view->confidenceChart()},
            {"wordcloud", view->wordDuruv()},
            {"target", view->targetViewer()},
            {"feedback", feedback},
            {"answerKey", answerKey},
        };
        QStringList names;
        for (const auto &entry : all) {
            if (entry.second && !entry.second->isHidden())
                names << QString::fromLatin1(entry.first);
        }
        return names;
    }

    ToolbarRig toolbars;
    TestPane pane;
    clsVellQuizFeedback *feedback = nullptr;
    clsVellQuizAnswerKey *answerKey = nullptr;
    clsVellChartView *view = nullptr;
};

inline QMap<QString, QuestionAnswerBucket> bucketMap(const Buckets &buckets, const QString &prefix)
{
    QMap<QString, QuestionAnswerBucket> map;
    int key = 0;
    for (const auto &bucket : buckets) {
        QuestionAnswerBucket b;
        b.bucketLabel = bucket.first;
        b.countValue = bucket.second;
        // Keys keep the given order.
        map.insert(prefix + QStringLiteral("%1").arg(key++, 3, 10, QLatin1Char('0')), b);
    }
    return map;
}

// A closed (gradable) question of the type; answers saved when any are given.
// responseCount -1: the sum of the bucket counts.
inline std::unique_ptr<clsQuestionResults> record(int type, const Buckets &buckets, int responseCount = -1,
                                                  const Buckets &combinations = {}, int number = 3)
{
    auto question = std::make_unique<clsQuestionResults>(clsUPixmap(), number, false, QStringLiteral("q"));
    question->m_questionType = type;
    question->m_questionUuid = QStringLiteral("q-%1").arg(number);
    question->setQuestionState(clsQuestionResults::STATE_CLOSED);
    if (buckets.empty() && combinations.empty())
        return question;
    AnswerBody body;
    body.questionAnswerBuckets = bucketMap(buckets, QStringLiteral("k"));
    // Keys of their own, as the two maps never share one.
    body.answerBuckets = bucketMap(combinations, QStringLiteral("m"));
    int sum = 0;
    for (const auto &bucket : buckets)
        sum += bucket.second;
    body.count = responseCount < 0 ? sum : responseCount;
    question->saveAnswers(body, Answers(), Answers(), StringToStringMap());
    return question;
}

// A closed target question whose one answer has three clicks, the first correct.
inline std::unique_ptr<clsQuestionResults> targetRecord()
{
    auto question = record(clsQuestionTypes::POLL_QUESTION_TARGET, {});
    AnswerBody body;
    TargetGradedAnswerData answer;
    answer.answerLocations = {TargetAnswerLocation{true, 0, 1, 1}, TargetAnswerLocation{false, 1, 2, 2},
                              TargetAnswerLocation{false, 2, 3, 3}};
    body.targetGradedAnswers = {answer};
    body.count = 1;
    question->saveAnswers(body, Answers(), Answers(), StringToStringMap());
    return question;
}

// Labels of a chart's bars with their counts, "label:count", in bar order.
inline QStringList barsOf(const clsVellBarChart *chart)
{
    QStringList out;
    for (int i = 0; i < chart->getBarCount(true); ++i) {
        const clsVellBarData *bar = chart->getBarData(i);
        out << (bar ? QStringLiteral("%1:%2").arg(bar->getLabel()).arg(bar->m_count) : QStringLiteral("<null>"));
    }
    return out;
}

} // namespace chartviewtest
