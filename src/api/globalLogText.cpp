#include "api/globalLogText.h"

#include "api/clsVellLogScrubber.h"
#include "util/OutsideText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QStringList>
#include <QThread>
#include <QUrl>

QString networkErrorName(QNetworkReply::NetworkError error)
{
    const char *key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return key ? QString::fromLatin1(key) : QString::number(int(error));
}

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

namespace {

// Members that name a person: a list of objects holding one is a roster.
const QLatin1String kPersonMembers[] = {QLatin1String("firstName"), QLatin1String("lastName"), QLatin1String("email"),
                                        QLatin1String("nickname")};

bool namesAPerson(const QJsonValue &value)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    for (const QLatin1String &member : kPersonMembers) {
        if (object.contains(member))
            return true;
    }
    return false;
}

QJsonValue withPeopleCounted(const QJsonValue &value)
{
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &item : array) {
            if (namesAPerson(item))
                return QStringLiteral("[%1 people]").arg(array.size());
        }
        QJsonArray out;
        for (const QJsonValue &item : array)
            out.append(withPeopleCounted(item));
        return out;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            *it = withPeopleCounted(*it);
        return object;
    }
    return value;
}

} // namespace

QJsonDocument withoutRosters(const QJsonDocument &doc)
{
    if (doc.isNull())
        return doc;
    const QJsonValue logged = withPeopleCounted(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
    if (logged.isObject())
        return QJsonDocument(logged.toObject());
    if (logged.isArray())
        return QJsonDocument(logged.toArray());
    // A roster alone: an array of the one text that tells its size.
    return QJsonDocument(QJsonArray{logged});
}

QString scrubbedJson(const QJsonDocument &doc)
{
    return OutsideText::forLog(QString::fromUtf8(
        withoutRosters(clsVellLogScrubber::FilterOutSecurityInfo(doc)).toJson(QJsonDocument::Compact)));
}

QString loggedOutsideText(const QString &text)
{
    return OutsideText::forLog(clsVellLogScrubber::FilterOutSecurityInfo(text));
}

QString loggedOutsideText(const QByteArray &bytes)
{
    return OutsideText::forLog(clsVellLogScrubber::FilterOutSecurityInfo(bytes));
}

QString loggedReplyError(const QNetworkReply &reply)
{
    return loggedOutsideText(reply.errorString());
}

QString jsonShape(const QJsonObject &object)
{
    QStringList members;
    for (auto it = object.begin(); it != object.end(); ++it) {
        members << (it.value().isString() ? QStringLiteral("%1(%2)").arg(it.key()).arg(it.value().toString().size())
                                          : it.key());
    }
    return QStringLiteral("%1 members: ").arg(object.size()) + members.join(QLatin1Char(' '));
}

QString scrubbedUrl(const QUrl &url)
{
    // Fully encoded: the pretty form decodes "%20" and other spaces, and a
    // blank inside a credential would end its value early, leaving the rest.
    return clsVellLogScrubber::FilterOutSecurityInfo(url.toString(QUrl::FullyEncoded));
}

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString currentThreadHex()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
}
