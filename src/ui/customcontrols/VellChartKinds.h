#pragma once

#include <QMetaType>

// What a chart view reports about the chart it shows. The bar chart and the
// chart view take these as their own nested types
// (using DISPLAY_t = VellChartKinds::DISPLAY_t; using CHART_t = VellChartKinds::CHART_t;),
// so widgets that follow their reports need neither class.
namespace VellChartKinds {

// The layout of the main bar chart; the chart view also reports 3 for
// target questions.
enum DISPLAY_t : int {
    DISPLAY_VERTICAL = 0,
    DISPLAY_HORIZONTAL = 1,
    DISPLAY_HORIZONTAL_NO_TOP_LABEL = 2,
    DISPLAY_TARGET = 3,
};

// The chart widget a chart view shows.
enum CHART_t : int {
    CHART_BAR = 0,
    CHART_MULTIPLE_ANSWER = 1,
    CHART_WORD_CLOUD = 2,
    CHART_TARGET = 3,
    CHART_CONFIDENCE = 4,
    CHART_QUIZ_FEEDBACK = 5,
    CHART_QUIZ_ANSWER_KEY = 6,
};

} // namespace VellChartKinds

Q_DECLARE_METATYPE(VellChartKinds::DISPLAY_t)
Q_DECLARE_METATYPE(VellChartKinds::CHART_t)
