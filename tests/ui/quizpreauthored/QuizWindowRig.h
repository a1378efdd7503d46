#pragma once
// What the pre-authored and second-generation quiz results window tests share:
// a window of either kind with the theme behind the active toolbar, a
// session question list, and a loopback cloud behind the main window's REST
// core that records any share request.

#include <QCheckBox>
#include <QSize>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QList>
#include <QNetworkProxy>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "data/clsQuestionResults.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/results/clsQuizCoverScreen.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsVellQuestionListView.h"

#include <gtest/gtest.h>

namespace quizwindowtest {

template <typename Window>
struct QuizWindowRig
{
    explicit QuizWindowRig(int instance = 0)
    {
        window = std::make_unique<Window>(nullptr, instance, nullptr);
        window->resize(window->sizeHint());
        window->show();
    }
    ~QuizWindowRig()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    clsQuestionResults *addQuestion()
    {
        records.push_back(std::make_unique<clsQuestionResults>(clsUPixmap(), int(records.size()) + 1, true,
                                                               QStringLiteral("Q%1").arg(records.size() + 1)));
        list.append(records.back().get());
        return records.back().get();
    }
    QGridLayout *grid() const { return qobject_cast<QGridLayout *>(window->layout()->itemAt(1)->layout()); }

    ToolbarRig toolbars;
    std::vector<std::unique_ptr<clsQuestionResults>> records;
    QList<clsQuestionResults *> list;
    std::unique_ptr<Window> window;
};

// Whether the widget sits anywhere in the layout's tree.
inline bool layoutHolds(QLayout *layout, const QWidget *widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || layoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

// The grid cell (row, column, row span) of a widget; all -1 when absent.
struct GridCell
{
    int row = -1;
    int column = -1;
    int rowSpan = -1;
};

inline GridCell cellOf(QGridLayout *grid, QWidget *widget)
{
    GridCell cell;
    const int index = grid->indexOf(widget);
    int columnSpan = 0;
    if (index >= 0)
        grid->getItemPosition(index, &cell.row, &cell.column, &cell.rowSpan, &columnSpan);
    return cell;
}

// The kind queries, the size hint, the (second-generation flag, kind) pairs
// of the down-cast that name the window (all others give null), and the
// panes that found their window and took the second-generation form.
inline void expectWindowIdentity(IClsQuizResultsWindow &window, bool secondGeneration, bool preAuthored, QSize sizeHint,
                                 const std::vector<std::pair<bool, int>> &namedBy)
{
    EXPECT_EQ(window.isQuizV2ResultsWindow(), secondGeneration);
    EXPECT_EQ(window.isPreAuthoredResultsWindow(), preAuthored);
    EXPECT_EQ(window.sizeHint(), sizeHint);
    for (bool flag : {false, true}) {
        for (int kind : {0, 1}) {
            const bool named = std::find(namedBy.begin(), namedBy.end(), std::make_pair(flag, kind)) != namedBy.end();
            EXPECT_EQ(IClsQuizResultsWindow::dynamicCastQuizResultsWindow(&window, flag, kind),
                      named ? &window : nullptr)
                << "flag " << flag << " kind " << kind;
        }
    }
    EXPECT_EQ(window.questionListView()->quizResultsWindow(), &window);
    EXPECT_FALSE(window.questionListView()->hasPlusMinusBar());
    EXPECT_EQ(window.quizCoverScreen()->quizResultsWindow(), static_cast<IQuizCoverOwner *>(&window));
}

// The grid of a window without a share row: the grippers right under the
// content, and the share box in no layout and out of sight.
inline void expectGridWithoutShareRow(IClsQuizResultsWindow &window, QGridLayout *grid)
{
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cellOf(grid, window.getResultsGripper(SizeGripperTypes::GRIPPER_RIGHT)).rowSpan, 1);
    EXPECT_EQ(cellOf(grid, window.getResultsGripper(SizeGripperTypes::GRIPPER_BOTTOM)).row, 1);
    EXPECT_EQ(cellOf(grid, window.getResultsGripper(SizeGripperTypes::GRIPPER_CORNER)).row, 1);
    EXPECT_FALSE(layoutHolds(window.layout(), window.shareCheckBox()));
    EXPECT_FALSE(window.shareCheckBox()->isVisible());
}

// The loopback cloud as the API host of the main window's REST core, for as
// long as the rig lives. Install it before the window rig, so that the
// window's main window gets the core.
struct ShareCloudRig
{
    ShareCloudRig()
        : savedBranch(clsVellConnectionManager::BRANCH_SELECTION)
        , savedApiUrl(clsVellConnectionManager::g_apiUrl)
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        started = cloud.start();
        clsVellConnectionManager::BRANCH_SELECTION = 0;
        clsVellConnectionManager::g_apiUrl = QString::fromStdString(cloud.baseUrl());
        core = std::make_unique<clsVellConnectionManager>(&variables);
    }
    ~ShareCloudRig()
    {
        clsVellConnectionManager::BRANCH_SELECTION = savedBranch;
        clsVellConnectionManager::g_apiUrl = savedApiUrl;
    }
    // Every request that reached the share path, whatever its session id.
    std::vector<testcloud::TestCloudRequest> shareRequests() const
    {
        std::vector<testcloud::TestCloudRequest> out;
        for (const testcloud::TestCloudRequest &request : cloud.requests()) {
            if (request.path.rfind("/pelvar/v1/session/quiz/results/options/", 0) == 0)
                out.push_back(request);
        }
        return out;
    }

    // A classic window, which does share, ticks and unticks its box: its two
    // requests must be the only ones the cloud sees (a window tested before
    // on the same cloud sent none).
    void expectOnlyClassicShareRequests()
    {
        clsQuizResultsWindow classic(nullptr, 0, nullptr);
        classic.shareCheckBox()->setChecked(true);
        classic.shareCheckBox()->setChecked(false);
        ASSERT_TRUE(waitUntil([&] { return shareRequests().size() >= 2; }));
        EXPECT_EQ(shareRequests().size(), 2u);
    }

    testcloud::TestCloud cloud;
    bool started = false;
    QuorixVariables variables;
    std::unique_ptr<clsVellConnectionManager> core;

private:
    int savedBranch;
    QString savedApiUrl;
};

} // namespace quizwindowtest
