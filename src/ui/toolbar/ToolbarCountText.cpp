#include "ui/toolbar/ToolbarCountText.h"

QString ToolbarCountText::respondents(int respondentCount, bool groupQuestion, int groupsCount)
{
    if (!groupQuestion)
        return QString::number(respondentCount);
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
