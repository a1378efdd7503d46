#include "ui/toolbar/ToolbarLogScrub.h"

#include "api/clsVellLogScrubber.h"
#include "api/globalLogText.h"
#include "util/OutsideText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace {

// A URL's query and fragment end at whitespace, a quote, a backslash (JSON
// escaped inside JSON) or a closing bracket of the text around it.
const QRegularExpression &toolbarLogScrubUrlQuery()
{
    static const QRegularExpression re(QStringLiteral(R"((https?://[^\s"'\\?#<>]*)[?#][^\s"'\\<>\]\}\)]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// What the live events and the cloud sent, without URL queries, escaped and cut.
QString toolbarLogScrubWithoutUrlQueries(QString text)
{
    return OutsideText::forLog(text.replace(toolbarLogScrubUrlQuery(), QStringLiteral("\\1")));
}

} // namespace

QString ToolbarLogScrub::text(const QString &text)
{
    return toolbarLogScrubWithoutUrlQueries(clsVellLogScrubber::FilterOutSecurityInfo(text));
}

QString ToolbarLogScrub::bytes(const QByteArray &bytes)
{
    return toolbarLogScrubWithoutUrlQueries(clsVellLogScrubber::FilterOutSecurityInfo(bytes));
}

QString ToolbarLogScrub::document(const QJsonDocument &doc)
{
    if (doc.isNull())
        return QStringLiteral("null");
    const QJsonDocument scrubbed = withoutRosters(clsVellLogScrubber::FilterOutSecurityInfo(doc));
    return toolbarLogScrubWithoutUrlQueries(QString::fromUtf8(scrubbed.toJson(QJsonDocument::Compact)));
}

QString ToolbarLogScrub::value(const QJsonValue &value)
{
    if (value.isObject())
        return document(QJsonDocument(value.toObject()));
    if (value.isArray())
        return document(QJsonDocument(value.toArray()));
    if (value.isString())
        return text(value.toString());
    return QJsonValue(value).toVariant().toString();
}
