/*
 * Makes text fit for a log line: forLog() escapes and cuts, cut() only cuts, and listForLog() runs
 * forLog() over the first items of a list. Both cuts go through keptLength() and leftOver(), so
 * they end at the same place and tell the rest in the same words. Bounds count UTF-16 units of the
 * input before escaping, so the output can be longer than the bound.
 */
#include "util/OutsideText.h"

#include <algorithm>

namespace {

// Characters that move the cursor, switch a terminal's state, break a line in
// a viewer or reorder the text around them.
bool needsEscape(char16_t u)
{
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 || (u >= 0x202a && u <= 0x202e)
           || (u >= 0x2066 && u <= 0x2069);
}

void appendEscape(QString &out, char16_t u)
{
    switch (u) {
    case u'\n':
        out += QLatin1String("\\n");
        return;
    case u'\r':
        out += QLatin1String("\\r");
        return;
    case u'\t':
        out += QLatin1String("\\t");
        return;
    default:
        break;
    }
    if (u < 0x80)
        out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
}

// How much of the text a bound keeps; a pair of surrogates is never cut in two.
qsizetype keptLength(QStringView text, qsizetype maxChars)
{
    qsizetype kept = std::min(text.size(), std::max<qsizetype>(maxChars, 0));
    // With a bound of 2, the letter a followed by a surrogate pair keeps 1 unit, and the note then
    // counts 2 more.
    if (kept > 0 && kept < text.size() && text[kept - 1].isHighSurrogate())
        --kept;
    return kept;
}

QString leftOver(qsizetype count)
{
    return QStringLiteral("... (%1 characters more)").arg(count);
}

} // namespace

QString OutsideText::forLog(QStringView text, qsizetype maxChars)
{
    const qsizetype kept = keptLength(text, maxChars);
    QString out;
    out.reserve(kept + 16);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < kept; ++i) {
        const char16_t u = text[i].unicode();
        if (!needsEscape(u))
            continue;
        // Plain runs are copied whole: for ab, a newline and cd, this adds ab at i = 2, copied
        // becomes 3, and cd follows after the loop.
        out += text.mid(copied, i - copied);
        appendEscape(out, u);
        copied = i + 1;
    }
    out += text.mid(copied, kept - copied);
    if (kept < text.size())
        out += leftOver(text.size() - kept);
    return out;
}

QString OutsideText::cut(QStringView text, qsizetype maxChars)
{
    const qsizetype kept = keptLength(text, maxChars);
    if (kept == text.size())
        return text.toString();
    return text.left(kept).toString() + leftOver(text.size() - kept);
}

QString OutsideText::listForLog(const QStringList &items, qsizetype maxItems)
{
    QStringList shown;
    const qsizetype count = std::min(items.size(), std::max<qsizetype>(maxItems, 0));
    for (qsizetype i = 0; i < count; ++i)
        shown << forLog(items.at(i), MAX_LISTED_ITEM_CHARS);
    // The count is of the whole list: seven items with a bound of 5 give the number 7, five texts
    // and the dots.
    QString out = QStringLiteral("%1 items").arg(items.size());
    if (!shown.isEmpty())
        out += QStringLiteral(": ") + shown.join(QStringLiteral(", "));
    if (count < items.size())
        out += QStringLiteral(", ...");
    return out;
}
