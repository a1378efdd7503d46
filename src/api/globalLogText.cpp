#include "api/globalLogText.h"

#include "api/clsVellLogScrubber.h"
#include "util/OutsideText.h"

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

QString scrubbedJson(const QJsonDocument &doc)
{
    return OutsideText::forLog(
        QString::fromUtf8(clsVellLogScrubber::FilterOutSecurityInfo(doc).toJson(QJsonDocument::Compact)));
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
