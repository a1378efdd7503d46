// A poll run from the event toolbar against the loopback cloud: started by
// type with its screenshot uploaded as the question image, confirmed into the
// toolbar's record (never anonymous), then stopped, closing the record after
// the confidence grace period with the confidence summary requested.

#include "polling_eventprobe.h"

#include "support/QtText.h"
#include "support/ToolbarPollingCloud.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

class EventPollingCloud : public ToolbarPollingCloud<PollingEventProbe>
{
protected:
    EventPollingCloud()
        : ToolbarPollingCloud(QStringLiteral("event-capture-"), Qt::darkMagenta, "7d5c2a40-2222-4abc-8def-00000000e501")
    {
    }
};

TEST_F(EventPollingCloud, PollWithScreenshotStopsThroughTheConfidenceCountdown)
{
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
    // The menu's anonymous row is on: the event poll still goes out named.
    toolbar->selectMenu(QStringLiteral("anonymous"), true);
    toolbar->selectMenu(QStringLiteral("confidence"), true);
    toolbar->handlePollingStartMC();
    clsQuestionResults *record = confirmedPoll();
    ASSERT_TRUE(record);
    const std::string questionId = s(record->m_questionUuid);

    const auto question = rig.activities.question(questionId);
    ASSERT_TRUE(question) << "the record's id is not the cloud's question";
    EXPECT_TRUE(question->imageReceived);
    EXPECT_GT(question->imageBytes, 0u);
    EXPECT_TRUE(question->confidenceEnabled);
    EXPECT_FALSE(question->anonymous);
    EXPECT_EQ(record->m_imageId, QStringLiteral("event-capture-1"));
    EXPECT_EQ(record->m_activityId, q(question->activityId));
    EXPECT_EQ(record->m_caption, q(question->name));
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_FALSE(toolbar->m_pollAnonymous);
    EXPECT_TRUE(toolbar->m_actionButtons.value(QStringLiteral("POLLACT.stop"))->isEnabled());
    EXPECT_TRUE(toolbar->m_actionButtons.value(QStringLiteral("POLLACT.results"))->isEnabled());
    // What a screen reader is told of the two results buttons.
    for (const char *key : {"POLLING.results", "POLLACT.results"})
        EXPECT_EQ(toolbar->m_actionButtons.value(QLatin1String(key))->accessibleDescription(),
                  QStringLiteral("Current state: Available. "))
            << key;

    QStringList steps;
    QObject::connect(toolbar.get(), &IMainToolbarWindow::on_changedQuestionData, toolbar.get(),
                     [&](clsQuestionResults *r) {
                         if (r == record)
                             steps << QStringLiteral("%1/%2").arg(r->m_questionState).arg(r->m_confidenceCountdown);
                     });
    // The stop button's own handling disables the start button meanwhile.
    clsSvgActionButton *start = toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"));
    start->setEnabled(false);

    toolbar->handlePollingStop();

    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }));
    ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));
    EXPECT_EQ(steps, (QStringList{"3/5", "3/4", "3/3", "3/2", "3/1", "4/1"}));
    EXPECT_TRUE(rig.activities.question(questionId)->ended);
    EXPECT_FALSE(toolbar->m_pollStartConfirmed);
    const auto summary = rig.cloud.waitForRequest([&](const testcloud::TestCloudRequest &request) {
        return request.method == "GET" && request.path.find("/questions/confidence") != std::string::npos
               && request.query.find(questionId) != std::string::npos;
    });
    EXPECT_TRUE(summary) << "no confidence summary request for the question";
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(EventPollingCloud, AStartWhileThePollRunsOnlyShowsIt)
{
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
    toolbar->handlePollingStartNumeric();
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_pollStartConfirmed; }));

    toolbar->m_displayMode = IMainToolbarWindow::MODE_MAIN;
    toolbar->handlePollingStartSA();

    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_EQ(toolbar->captures, 1);
    EXPECT_EQ(rig.activities.questionIds().size(), 1u);
}

} // namespace
