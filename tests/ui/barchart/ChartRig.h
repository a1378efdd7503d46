#pragma once
// What the bar chart tests share: the toolbar and main window the chart
// reaches, a shown chart of a given layout and records to add to it.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "data/clsVellBarData.h"
#include "support/TestWait.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBarNoTopLabel.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"

struct ChartRig
{
    explicit ChartRig(int display = VellChartKinds::DISPLAY_HORIZONTAL, QSize size = QSize(600, 500),
                      bool isQuizChart = false)
    {
        chart = std::make_unique<clsVellBarChart>(nullptr, false, isQuizChart);
        chart->resize(size);
        chart->setChartType(static_cast<clsVellBarChart::DISPLAY_t>(display));
        chart->show();
    }

    // A new record, not yet added.
    static clsVellBarData *record(const QString &label, int count = 0, bool isOther = false, bool isQuiz = false)
    {
        auto *data = new clsVellBarData(isOther, nullptr, false);
        data->m_label = label;
        data->m_isQuiz = isQuiz;
        data->setCount(count);
        return data;
    }

    clsVellBarData *add(const QString &label, int count = 0, bool isOther = false, bool isQuiz = false)
    {
        clsVellBarData *data = record(label, count, isOther, isQuiz);
        chart->addBar(data);
        return data;
    }

    // Runs the layout of the chart's current size, as a repaint does.
    void forceLayout()
    {
        switch (chart->displayType()) {
        case VellChartKinds::DISPLAY_VERTICAL:
            chart->recalcSizesVertical(chart->size());
            break;
        case VellChartKinds::DISPLAY_HORIZONTAL:
            chart->recalcSizesHorizontal(chart->size(), false);
            break;
        default:
            chart->recalcSizesHorizontalNoTopLabel(chart->size(), false);
            break;
        }
    }

    ToolbarRig toolbars;
    std::unique_ptr<clsVellBarChart> chart;
};

// Destroys what was released with deleteLater.
inline void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One on_gradingChanged of a chart, read back from a QSignalSpy.
struct GradingRecord
{
    QStringList barsAffected;
    int totalBars = 0;
    int correctBars = 0;
    QStringList triggers;
    QList<bool> triggerCorrect;
    QString otherAnswer;
    bool isOtherCorrect = false;
    bool isOther = false;
    bool isRevert = false;
    bool isDelete = false;

    static GradingRecord from(const QList<QVariant> &a)
    {
        return GradingRecord{
            a[0].toStringList(), a[1].toInt(),  a[2].toInt(),  a[3].toStringList(), a[4].value<QList<bool>>(),
            a[5].toString(),     a[6].toBool(), a[7].toBool(), a[8].toBool(),       a[9].toBool()};
    }
};

// Records every grading change of a chart.
struct GradingSpy
{
    explicit GradingSpy(clsVellBarChart *chart)
        : spy(chart, &clsVellBarChart::on_gradingChanged)
    {
    }
    int count() const { return static_cast<int>(spy.count()); }
    GradingRecord at(int i) const { return GradingRecord::from(spy.at(i)); }
    GradingRecord last() const { return at(count() - 1); }

    QSignalSpy spy;
};
