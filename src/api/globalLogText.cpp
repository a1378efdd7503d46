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

#include <algorithm>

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

// A person's name or address, told by its length; rosters are counted first.
QJsonValue withPersonMembersHidden(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(withPersonMembersHidden(item));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool personal = std::any_of(std::begin(kPersonMembers), std::end(kPersonMembers),
                                          [&](const QLatin1String &member) { return it.key() == member; });
        *it = personal ? QJsonValue(QStringLiteral("(%1 characters)").arg(it->toString().size()))
                       : withPersonMembersHidden(*it);
    }
    return object;
}

} // namespace

namespace {

QJsonDocument withoutPeopleOrCredentials(const QJsonDocument &doc)
{
    const QJsonDocument rostersCounted = withoutRosters(clsVellLogScrubber::FilterOutSecurityInfo(doc));
    const QJsonValue hidden = withPersonMembersHidden(rostersCounted.isObject() ? QJsonValue(rostersCounted.object())
                                                                                : QJsonValue(rostersCounted.array()));
    return hidden.isObject() ? QJsonDocument(hidden.toObject()) : QJsonDocument(hidden.toArray());
}

QString compactForEventLine(const QJsonDocument &doc)
{
    return OutsideText::forLog(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)), MAX_EVENT_DATA_CHARS);
}

} // namespace

QString eventDataForLog(const QJsonDocument &doc)
{
    return compactForEventLine(doc.isNull() ? doc : withoutPeopleOrCredentials(doc));
}

QString eventDataForLog(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error == QJsonParseError::NoError && !doc.isNull()) {
        // Data with nothing to hide is shown as it came.
        const QJsonDocument logged = withoutPeopleOrCredentials(doc);
        if (logged != doc)
            return compactForEventLine(logged);
    }
    return OutsideText::forLog(clsVellLogScrubber::FilterOutSecurityInfo(data), MAX_EVENT_DATA_CHARS);
}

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
