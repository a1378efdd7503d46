#pragma once
// The form in which text that came from outside (live-channel event names and
// data, cloud answers) is written to the terminal and the log: control
// characters become visible escapes ("\n", "\r", "\t", "\x1b", "\u0085"), so
// no sender can change the terminal, forge a log line or reorder what a
// reader sees, and the text is cut at a bound, so no sender fills the log.
// Printable text, backslashes included, stays as it is: JSON's own escapes
// are not escaped again. Stateless; any thread.

#include <QString>
#include <QStringList>
#include <QStringView>

class OutsideText
{
public:
    // Characters of the text kept; the rest is told by its count.
    static constexpr qsizetype MAX_LOGGED_CHARS = 16384;

    static QString forLog(QStringView text, qsizetype maxChars = MAX_LOGGED_CHARS);

    // A list as a log line holds it: its count and the first few items, each
    // in its logged form and cut short, so a list of a lecture's size costs a
    // line of a few hundred characters.
    static constexpr qsizetype MAX_LISTED_ITEMS = 5;
    static constexpr qsizetype MAX_LISTED_ITEM_CHARS = 64;
    static QString listForLog(const QStringList &items, qsizetype maxItems = MAX_LISTED_ITEMS);

    // The text cut at the bound as forLog cuts it, its characters left as
    // they are: the log writer's own bound on a line, whatever its writer.
    static QString cut(QStringView text, qsizetype maxChars);

    OutsideText() = delete;
};
