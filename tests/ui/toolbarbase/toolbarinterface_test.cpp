#include "api/clsVellClassInfo.h"
#include "support/TestThread.h"
#include "support/TestToolbar.h"
#include "util/globalAccessibility.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaEnum>
#include <QPointer>

#include <memory>
#include <vector>

namespace {

// Restores the process-wide state the toolbar base reads at construction.
class ToolbarInterface : public ::testing::Test
{
protected:
    void TearDown() override
    {
        globalAccessibility = false;
        IMainToolbarWindow::g_courseKindReader = m_courseKindReader;
    }

    const IMainToolbarWindow::CourseKindReader m_courseKindReader = IMainToolbarWindow::g_courseKindReader;
};

template <class Enum>
void expectEnumTable(const std::vector<std::pair<const char *, int>> &rows)
{
    const QMetaEnum meta = QMetaEnum::fromType<Enum>();
    EXPECT_EQ(meta.keyCount(), int(rows.size()));
    for (const auto &row : rows) {
        bool found = false;
        EXPECT_EQ(meta.keyToValue(row.first, &found), row.second) << row.first;
        EXPECT_TRUE(found) << row.first;
    }
}

} // namespace

TEST_F(ToolbarInterface, EnumerationsHaveTheirNumbers)
{
    // The numbers travel (saved display modes, the class session's start
    // option), so names and values must stay paired.
    expectEnumTable<IMainToolbarWindow::MODE_t>({
        {"MODE_MAIN", 0},
        {"MODE_POLLING", 1},
        {"MODE_POLLACT", 2},
        {"MODE_QUIZZING", 3},
        {"MODE_QUIZOPEN", 4},
        {"MODE_QUIZENDED", 5},
        {"MODE_ATTENDANCEACT", 6},
        {"MODE_TARGET", 7},
        {"MODE_COLLAPSED", 8},
    });
    expectEnumTable<IMainToolbarWindow::START_CLASS_t>({
        {"START_CLASS_NONE", 0},
        {"START_CLASS_RESUME", 1},
        {"START_CLASS_NEW", 2},
    });
}

TEST_F(ToolbarInterface, ToolsMenuKeysValuesAndGaps)
{
    const struct
    {
        const QString &actual;
        const char *expected;
    } rows[] = {
        {IMainToolbarWindow::TOOLS_MENU_TIMER_KEY, "Timer"},
        {IMainToolbarWindow::TOOLS_MENU_REACTIONS_KEY, "Reactions"},
        {IMainToolbarWindow::TOOLS_MENU_TIMER_VALUE_SHOW, "SHOW"},
        {IMainToolbarWindow::TOOLS_MENU_TIMER_VALUE_HIDE, "HIDE"},
        {IMainToolbarWindow::TOOLS_MENU_REACTIONS_VALUE_ON, "ON"},
        {IMainToolbarWindow::TOOLS_MENU_REACTIONS_VALUE_OFF, "OFF"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.actual, QLatin1String(row.expected));
    EXPECT_EQ(IMainToolbarWindow::GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU, 5);
    EXPECT_EQ(IMainToolbarWindow::GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU_WITH_TITLEBAR, 39);
}

TEST_F(ToolbarInterface, NewToolbarStartsFromTheBaseDefaults)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    TestToolbar toolbar;
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // A class never ended reports the toolbar's construction time.
    EXPECT_GE(toolbar.getClassEndedTime(), before);
    EXPECT_LE(toolbar.getClassEndedTime(), after);
    EXPECT_TRUE(toolbar.usesUnifiedClassSession());
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_MAIN);
    EXPECT_FALSE(toolbar.isQuizDisplayMode());
    EXPECT_TRUE(toolbar.m_expanded);
    EXPECT_EQ(toolbar.m_expandedSize, QSize(-1, -1));
    EXPECT_EQ(toolbar.m_collapsedSize, QSize(-1, -1));
    EXPECT_FALSE(toolbar.isClassSessionStarted());
    EXPECT_FALSE(toolbar.hadFatalError());
    EXPECT_FALSE(toolbar.wasClassStartCancelled());
    EXPECT_FALSE(toolbar.isMouseCaptured());
    EXPECT_EQ(toolbar.getReactions(), nullptr);
    EXPECT_EQ(toolbar.getSvgButtonWindow(), nullptr);
    EXPECT_EQ(toolbar.getSelectCapture(), nullptr);
    EXPECT_FALSE(toolbar.getDividerColor().isValid());
    EXPECT_TRUE(toolbar.getCourseId().isEmpty());
    EXPECT_TRUE(toolbar.getUserId().isEmpty());
    EXPECT_FALSE(toolbar.isVisible());
}

TEST_F(ToolbarInterface, ClassEndedTimeAndCourseIdAccessors)
{
    TestToolbar toolbar;
    toolbar.setClassEndedTime(1234);
    EXPECT_EQ(toolbar.getClassEndedTime(), 1234);
    EXPECT_TRUE(toolbar.usesUnifiedClassSession());

    toolbar.m_courseId = QStringLiteral("course-7");
    EXPECT_EQ(toolbar.getCourseId(), QStringLiteral("course-7"));
    EXPECT_EQ(toolbar.courseId(), QStringLiteral("course-7"));

    toolbar.m_pendingAnswerEventCount = 4;
    toolbar.resetAnswerEventCount();
    EXPECT_EQ(toolbar.m_pendingAnswerEventCount, 0);
}

TEST_F(ToolbarInterface, OnlyTheThreeQuizModesAreQuizDisplayModes)
{
    TestToolbar toolbar;
    const QMetaEnum modes = QMetaEnum::fromType<IMainToolbarWindow::MODE_t>();
    for (int i = 0; i < modes.keyCount(); ++i) {
        const auto mode = IMainToolbarWindow::MODE_t(modes.value(i));
        toolbar.m_displayMode = mode;
        const bool quiz = mode == IMainToolbarWindow::MODE_QUIZZING || mode == IMainToolbarWindow::MODE_QUIZOPEN
                          || mode == IMainToolbarWindow::MODE_QUIZENDED;
        EXPECT_EQ(toolbar.isQuizDisplayMode(), quiz) << modes.key(i);
    }
}

TEST_F(ToolbarInterface, AccessibilityModeIsTakenAtConstruction)
{
    globalAccessibility = true;
    TestToolbar built;
    globalAccessibility = false;
    TestToolbar rebuilt;
    EXPECT_TRUE(built.isUIBuiltForAccessibility());
    EXPECT_FALSE(rebuilt.isUIBuiltForAccessibility());
}

TEST_F(ToolbarInterface, CourseKindIsFalseWithoutClassInformation)
{
    // The reader stands in for the class information's course settings; the
    // class information is only an identity here, a plain object its owner
    // releases at the end.
    auto *identity = new QObject;
    auto *classInfo = reinterpret_cast<clsVellClassInfo *>(identity);
    static const void *seen;
    seen = nullptr;
    IMainToolbarWindow::g_courseKindReader = [](const QPointer<clsVellClassInfo> &info,
                                                IMainToolbarWindow::CourseKindQuery query) {
        seen = info.data();
        return query != IMainToolbarWindow::CourseKindQuery::RemoteOnly;
    };

    TestToolbar toolbar;
    EXPECT_FALSE(toolbar.isMobileOnly());
    EXPECT_FALSE(toolbar.isRemoteOnly());
    EXPECT_FALSE(toolbar.isAttendanceOnly());
    EXPECT_EQ(seen, nullptr);

    toolbar.m_classInfo = classInfo;
    EXPECT_TRUE(toolbar.isMobileOnly());
    EXPECT_FALSE(toolbar.isRemoteOnly());
    EXPECT_TRUE(toolbar.isAttendanceOnly());
    EXPECT_EQ(seen, classInfo);

    // Released by its owner while the toolbar still held it.
    delete identity;
    seen = nullptr;
    EXPECT_FALSE(toolbar.isMobileOnly());
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(toolbar.classInfo().isNull());

    toolbar.m_classInfo = classInfo = reinterpret_cast<clsVellClassInfo *>(identity = new QObject);
    IMainToolbarWindow::g_courseKindReader = nullptr;
    EXPECT_FALSE(toolbar.isMobileOnly());
    delete identity;
}

namespace {

struct PlainPart
{
    explicit PlainPart(int *destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~PlainPart() { ++*m_destroyed; }
    int *m_destroyed;
};

class PopupPart : public QObject
{};

} // namespace

TEST_F(ToolbarInterface, ForwardPtrReleasesQObjectsLaterAndOthersAtOnce)
{
    // What the base destructor relies on for the tools menu, the focus frame
    // (deferred deletion) and the parser threads (deleted).
    int destroyed = 0;
    IMainToolbarWindow::ForwardPtr<PlainPart> plain;
    plain = new PlainPart(&destroyed);
    plain.release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(plain.get(), nullptr);

    IMainToolbarWindow::ForwardPtr<PopupPart> popup;
    auto *object = new PopupPart;
    QPointer<PopupPart> watch(object);
    popup = object;
    EXPECT_EQ(popup.object(), object);
    popup.release();
    EXPECT_EQ(popup.get(), nullptr);
    ASSERT_FALSE(watch.isNull()); // not deleted on the spot
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());

    // Releasing an empty pointer, or one reset to null, does nothing.
    popup.release();
    plain = new PlainPart(&destroyed);
    PlainPart *kept = plain;
    plain = nullptr;
    plain.release();
    EXPECT_EQ(destroyed, 1);
    delete kept;
}

TEST_F(ToolbarInterface, TestToolbarRecordsCallsInOrderWithResults)
{
    TestToolbar toolbar;
    toolbar.setResult(QStringLiteral("getExpandedWidth"), 640);
    toolbar.setResult(QStringLiteral("getCourseId"), QStringLiteral("scripted"));

    toolbar.processAnswerEvent(QJsonDocument::fromJson(R"({"a":1})"));
    toolbar.addPusherEventIntoQueue(QStringLiteral("question.start"), QJsonDocument());
    toolbar.handleStartClass(QStringLiteral("c1"), nullptr);
    EXPECT_EQ(toolbar.getExpandedWidth(), 640);
    EXPECT_EQ(toolbar.getCourseId(), QStringLiteral("scripted"));
    EXPECT_EQ(toolbar.meetingId(), QString()); // no result set: a default value

    EXPECT_EQ(toolbar.callNames(), QStringList({"processAnswerEvent", "addPusherEventIntoQueue", "handleStartClass",
                                                "getExpandedWidth", "getCourseId", "meetingId"}));
    const TestToolbar::Call pusher = toolbar.callsTo(QStringLiteral("addPusherEventIntoQueue")).value(0);
    EXPECT_EQ(pusher.args.value(0).toString(), QStringLiteral("question.start"));
    EXPECT_EQ(pusher.thread, QThread::currentThread());
    const TestToolbar::Call answer = toolbar.callsTo(QStringLiteral("processAnswerEvent")).value(0);
    EXPECT_EQ(answer.args.value(0).value<QJsonDocument>().object().value("a").toInt(), 1);
    EXPECT_EQ(toolbar.callsTo(QStringLiteral("handleStartClass")).value(0).args.value(1),
              TestToolbar::address<clsVellClassInfo>(nullptr));
}

TEST_F(ToolbarInterface, TestToolbarRecordsEveryCallFromOtherThreadsWithTheirThread)
{
    // The live channel and the parser threads call the toolbar from their own
    // threads; the record must keep every call and who made it.
    TestToolbar toolbar;
    const int threads = 4;
    const int callsPerThread = 500;
    std::vector<std::unique_ptr<TestThread>> runs;
    QList<QThread *> workers;
    for (int t = 0; t < threads; ++t) {
        runs.push_back(std::make_unique<TestThread>([&toolbar, t] {
            for (int i = 0; i < callsPerThread; ++i)
                toolbar.incrementAnswerEventCount(QStringLiteral("%1-%2").arg(t).arg(i));
        }));
        workers.append(runs.back()->thread());
    }
    for (auto &run : runs)
        run->start();
    for (auto &run : runs)
        ASSERT_TRUE(run->join());

    const QList<TestToolbar::Call> calls = toolbar.callsTo(QStringLiteral("incrementAnswerEventCount"));
    ASSERT_EQ(calls.size(), threads * callsPerThread);
    QMap<QThread *, int> nextIndex;
    for (const TestToolbar::Call &call : calls) {
        ASSERT_TRUE(workers.contains(call.thread));
        // Per thread, calls are kept in the order they were made.
        const int t = workers.indexOf(call.thread);
        EXPECT_EQ(call.args.value(0).toString(), QStringLiteral("%1-%2").arg(t).arg(nextIndex[call.thread]++));
    }
}
