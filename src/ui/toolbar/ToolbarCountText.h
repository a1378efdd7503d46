#pragma once
// The texts of a toolbar's live count labels (respondents of the running
// poll, quiz submissions), shared by both toolbars' count slots.

#include <QString>

class ToolbarCountText
{
public:
    // What stands for the present groups while their count is not known.
    static constexpr QChar GROUPS_UNKNOWN{u'\u2013'}; // an en dash
    // The respondent count; a group question shows it over the present
    // groups ("3/7"), or over GROUPS_UNKNOWN for a negative (unknown) count.
    static QString respondents(int respondentCount, bool groupQuestion, int groupsCount);
    // A submission count; nothing below 1 shows as "0".
    static QString submitted(int count);
    // The text in the label's rich-text format (%1 the font size, %2 the
    // text), filled at once so neither value is read as a place marker.
    static QString styled(const QString &format, int fontSize, const QString &text);
};
