#pragma once

#include <QString>

class LatexPictureRenderer;
class clsVellBarChartHorizontalBar;

// What an answer bar asks of the bar chart that holds it: the chart's
// response types, the layout constants the bars share with the chart, the
// chart's texts and the one call a bar makes on its chart. The bar chart
// derives from this class, so clsVellBarChart::RESPONSE_t and the constants
// keep their names for every caller.
class IVellBarChartHost
{
public:
    virtual ~IVellBarChartHost() = default;

    enum RESPONSE_t : int {
        RESPONSE_UNGRADED = 0,
        RESPONSE_GRADED = 1,
        RESPONSE_ANONYMOUS = 2,
        RESPONSE_CONFIDENCE = 3,
    };

    // Scrolls a horizontal chart so that the bar becomes visible.
    virtual void scrollToBar(clsVellBarChartHorizontalBar *bar) = 0;
    // The renderer the chart's formula rows share; null: each row has its own.
    virtual LatexPictureRenderer *latexPictures() { return nullptr; }

    // Layout constants read by the bars (pixels).
    static constexpr int BAR_CORNER_RADIUS = 3;
    static constexpr int MARGIN_INTER_BAR = 20;
    static constexpr int SIZE_BAR_LEGEND_WIDTH = 35;
    static constexpr int SIZE_BAR_LEGEND_HEIGHT = 38;
    static constexpr int MARGIN_SUB_BAR_LEGEND = 5;
    static constexpr int MARGIN_SUB_BARS = 8;
    static constexpr int SIZE_BAR_SUBLEGEND_WIDTH = 36;
    static constexpr int SIZE_BAR_SUBLEGEND_HEIGHT = 28;
    static constexpr int MARGIN_SUB_SUBLEGEND = 6;
    static constexpr int SIZE_ANSWER_BADGE_WIDTH = 18;
    static constexpr int SIZE_ANSWER_BADGE_HEIGHT = 18;
    static constexpr int MARGIN_HLEFT = 24;
    static constexpr int MARGIN_HTOP = 12;
    static constexpr int MARGIN_HTOP_CORRECT_BADGE = 24;
    static constexpr int MARGIN_HTOP_ACCORDION_BADGE = 18;
    static constexpr int MARGIN_HRIGHT = 24;
    static constexpr int SIZE_BEST_BADGE_WIDTH = 22;
    static constexpr int SIZE_BEST_BADGE_HEIGHT = 22;
    static constexpr int SIZE_ACCORDION_WIDTH = 16;
    static constexpr int SIZE_ACCORDION_HEIGHT = 16;
    static constexpr int SIZE_BAR_HEIGHT = 15;
    static constexpr int MARGIN_SUB_HORIZONTAL_BAR = 18;
    static constexpr int SIZE_COUNT_BOX_WIDTH = 36;
    static constexpr int SIZE_COUNT_BOX_HEIGHT = 24;
    static constexpr int SIZE_COUNTPCT_BOX_WIDTH = 72;
    static constexpr int MARGIN_POST_COUNT = 8;
    static constexpr int SIZE_ADD_CORRECT_ANSWER_ON_OTHER_WIDTH = 157;
    static constexpr int SIZE_ADD_CORRECT_ANSWER_ON_OTHER_HEIGHT = 20;
    static constexpr int SIZE_EDIT_BUTTION_ON_OTHER_WIDTH = 20;
    static constexpr int SIZE_EDIT_BUTTION_ON_OTHER_HEIGHT = 20;
    static constexpr int SIZE_DELETE_BUTTION_ON_OTHER_WIDTH = 20;
    static constexpr int SIZE_DELETE_BUTTION_ON_OTHER_HEIGHT = 20;
    static constexpr int MARGIN_POST_EDIT_BUTTON = 15;
    static constexpr int SIZE_BAR_HLEGEND_HEIGHT = 24;
    static constexpr int HBAR_SEPARATOR_WIDTH = 1;

    // Texts the chart shows beside its bars.
    static const QString TEXT_HEADER_COUNT;
    static const QString TEXT_HEADER_RESPONSES;
    static const QString TEXT_HEADER_TO_MARK_CORRECT;
    static const QString TEXT_HEADER_QUIZ_INFO;
    static const QString TEXT_ANNOUNCE_MARKED_CORRECT;
    static const QString TEXT_ANNOUNCE_MARKED_INCORRECT;
    static const QString TEXT_ANNOUNCE_MARKED_UNGRADED;
};
