#include "ui/toolbar/ToolbarCountText.h"

QString ToolbarCountText::respondents(int respondentCount, bool groupQuestion, int groupsCount)
{
    if (!groupQuestion)
        return QString::number(respondentCount);
    // A count the cloud has not told is no count of 0 groups.
    if (groupsCount < 0)
        return QStringLiteral("%1/%2").arg(respondentCount).arg(GROUPS_UNKNOWN);
    return QStringLiteral("%1/%2").arg(respondentCount).arg(groupsCount);
}

QString ToolbarCountText::submitted(int count)
{
    return count < 1 ? QStringLiteral("0") : QString::number(count);
}

QString ToolbarCountText::styled(const QString &format, int fontSize, const QString &text)
{
    return format.arg(QString::number(fontSize), text);
}
