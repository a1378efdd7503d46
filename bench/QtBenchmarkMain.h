#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>

// The main of a benchmark program that needs a Qt application: the debug
// lines of the measured code are switched off, they are not what is measured.
#define QX_QT_BENCHMARK_MAIN() QX_QT_BENCHMARK_MAIN_WITH(QCoreApplication)

// The same with another application class (QApplication for widgets, whose
// header the program includes).
#define QX_QT_BENCHMARK_MAIN_WITH(ApplicationClass) QX_QT_BENCHMARK_MAIN_WITH_FLAGS(ApplicationClass, qxNoOwnFlags)

// The same for a program with flags of its own: takeOwnFlags(int &argc,
// char **argv) removes them before Qt and the benchmark library read the rest.
#define QX_QT_BENCHMARK_MAIN_WITH_FLAGS(ApplicationClass, takeOwnFlags)                                               \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        takeOwnFlags(argc, argv);                                                                                      \
        ApplicationClass app(argc, argv);                                                                              \
        QLoggingCategory::setFilterRules(QStringLiteral("qxCategory.debug=false"));                                    \
        benchmark::Initialize(&argc, argv);                                                                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                                        \
            return 1;                                                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }

inline void qxNoOwnFlags(int &, char **) {}
