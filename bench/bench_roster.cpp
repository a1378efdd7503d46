// The roster of a big class, opened and scrolled.
//
// BM_RosterOpenAndScroll/students: the class's attendance information arrives
// with every student on it (a third checked in, a few late or absent), the
// roster window opens and the instructor scrolls it from top to bottom a page
// every 30 ms, then once more from the top.
//
// Then 50 students check in from their phones, one every 20 ms, with the
// roster open.
//
// Counters: open_ms (from the information to the rows shown), and for the
// open with the first scroll, for the second scroll and for the check-ins
// the GUI thread's longest and 99th-percentile gap between ticks of a 1 ms
// timer, less the 1 ms (first_stall_max_ms, first_stall_p99_ms,
// second_stall_max_ms, second_stall_p99_ms, checkin_stall_max_ms,
// checkin_stall_p99_ms).
//
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under
// xvfb-run.

#include "BenchGuiStalls.h"
#include "QtBenchmarkMain.h"

#include "ui/roster/clsRosterTable.h"
#include "ui/roster/clsRosterWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace benchgui;

QJsonDocument rosterOf(int students)
{
    static const char *const firsts[] = {"Ada", "Bruno", "Chen", "Dalia", "Emeka", "Freya", "Goran", "Hana"};
    static const char *const lasts[] = {"Abara", "Berg", "Costa", "Dahl", "Eze", "Fischer", "Grau", "Holm"};
    const double now = double(QDateTime::currentMSecsSinceEpoch());
    QJsonArray participants;
    for (int i = 0; i < students; ++i) {
        QJsonObject p{{"userId", QStringLiteral("s-%1").arg(i)},
                      {"firstName", QString::fromLatin1(firsts[i % 8])},
                      {"lastName", QStringLiteral("%1 %2").arg(QString::fromLatin1(lasts[(i / 8) % 8])).arg(i)}};
        const char *status = i % 3 == 0 ? "checked in" : i % 17 == 0 ? "late" : i % 23 == 0 ? "not attending" : "-";
        p.insert("attendanceStatus", QString::fromLatin1(status));
        if (i % 3 == 0 || i % 17 == 0)
            p.insert("checkInDate", now - 60000.0 * (i % 50));
        participants.append(p);
    }
    return QJsonDocument(QJsonObject{{"id", "att-bench"},
                                     {"checkedInCount", students / 3},
                                     {"notCheckedInCount", students - students / 3},
                                     {"participants", participants}});
}

void scrollThrough(QScrollBar *bar)
{
    bar->setValue(0);
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        runEvents(30);
    }
}

// 50 students check in from their phones, one every 20 ms.
void checkInFifty(clsRosterWindow &window)
{
    for (int i = 1; i < 150; i += 3) {
        const QJsonObject checkIn{{"userId", QStringLiteral("s-%1").arg(i)},
                                  {"attendanceStatus", QStringLiteral("PRESENT")},
                                  {"checkInDate", double(QDateTime::currentMSecsSinceEpoch())}};
        const QJsonDocument event(
            QJsonObject{{"attendanceId", "att-bench"}, {"attendanceSessionCheckIns", QJsonArray{checkIn}}});
        QMetaObject::invokeMethod(&window, "handleAttendanceSessionCheckedIn", Qt::DirectConnection,
                                  Q_ARG(QJsonDocument, event));
        runEvents(20);
    }
}

void rosterOpenAndScroll(benchmark::State &state)
{
    const int students = int(state.range(0));
    double openMs = 0;
    Stalls first, second, checkIns;
    for (auto _ : state) {
        clsRosterWindow window(nullptr);
        window.resize(700, 520);
        clsRosterTable *table = window.table();
        first = stallsDuring([&] {
            const auto handed = Clock::now();
            QMetaObject::invokeMethod(&window, "handleAttendanceInfoReceived", Qt::DirectConnection,
                                      Q_ARG(QString, QStringLiteral("att-bench")),
                                      Q_ARG(QJsonDocument, rosterOf(students)));
            window.show();
            while (!table->model() || table->model()->rowCount() < students)
                runEvents(5);
            openMs = msOf(Clock::now() - handed);
            scrollThrough(table->verticalScrollBar());
        });
        second = stallsDuring([&] { scrollThrough(table->verticalScrollBar()); });
        checkIns = stallsDuring([&] { checkInFifty(window); });
    }
    setCounters(state, {{"open_ms", openMs},
                        {"first_stall_max_ms", first.max},
                        {"first_stall_p99_ms", first.p99},
                        {"second_stall_max_ms", second.max},
                        {"second_stall_p99_ms", second.p99},
                        {"checkin_stall_max_ms", checkIns.max},
                        {"checkin_stall_p99_ms", checkIns.p99}});
}

} // namespace

BENCHMARK(rosterOpenAndScroll)->ArgName("students")->Arg(300)->Arg(1000)->Apply(oncePerCase);

QX_QT_BENCHMARK_MAIN_WITH(QApplication)
