#include "api/clsVellWordDuruvExchange.h"

#include "api/clsVellConnectionManager.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

using VCM = clsVellConnectionManager;

namespace {

// Service kind handed to the common-header helper, which does not read it.
constexpr int kWordDuruvServiceKind = 5;
const QString kWordDuruvQuestionIdToken = QStringLiteral(":questionid:");
const QString kWordDuruvImageKey = QStringLiteral("image");
const QString kWordDuruvSkippedKey = QStringLiteral("skippedWords");

bool isWordDuruvSecretHeader(const QByteArray &name)
{
    const QString text = QString::fromLatin1(name);
    return text.compare(VCM::VELL_API_HEADER_NAME_AUTHORIZATION, Qt::CaseInsensitive) == 0
           || text.compare(VCM::VELL_API_HEADER_NAME_WORDCLOUD_APIKEY, Qt::CaseInsensitive) == 0;
}

} // namespace

QString clsVellWordDuruvExchange::questionPath(const QString &questionId, bool withFilter)
{
    QString path =
        withFilter ? VCM::WORDCLOUD_API_QUESTION_WITH_QUERY_POST : VCM::WORDCLOUD_API_QUESTION_WITHOUT_QUERY_POST;
    path.replace(kWordDuruvQuestionIdToken, QString::fromLatin1(QUrl::toPercentEncoding(questionId)),
                 Qt::CaseSensitive);
    return path;
}

QNetworkRequest clsVellWordDuruvExchange::questionRequest(const QString &questionId, bool withFilter,
                                                          const QString &accessToken,
                                                          const clsVellConnectionManager *core)
{
    QNetworkRequest request(VCM::StdznActivityServiceAPIUrl(questionPath(questionId, withFilter), false, false, true));
    request.setRawHeader(VCM::VELL_API_HEADER_NAME_AUTHORIZATION.toLatin1(),
                         (QStringLiteral("Bearer ") + accessToken).toLatin1());
    request.setRawHeader("Accept", VCM::MIME_APPLICATION_WORLD_DURUV_ACCEPT_HEADER.toLatin1());
    if (core)
        core->addCommonHeadersToNewApiService(&request, false, false, QStringLiteral("POST"), 0, QString(), accessToken,
                                              kWordDuruvServiceKind);
    return request;
}

QNetworkRequest clsVellWordDuruvExchange::wordListRequest(qsizetype bodyLength)
{
    QNetworkRequest request(QUrl(VCM::VellWordcloudAuthorityPrefix(VCM::BRANCH_SELECTION)));
    request.setRawHeader(VCM::VELL_API_HEADER_NAME_WORDCLOUD_APIKEY.toLatin1(), VCM::WORDCLOUD_APIKEY.toLatin1());
    request.setRawHeader("Accept", VCM::MIME_APPLICATION_WORLD_CLOUDV1_JSON.toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, VCM::MIME_APPLICATION_JSON);
    request.setHeader(QNetworkRequest::ContentLengthHeader, QVariant::fromValue(qint64(bodyLength)));
    return request;
}

clsVellWordDuruvExchange::Reply clsVellWordDuruvExchange::parseReply(bool questionMode, const QByteArray &body)
{
    Reply reply;
    if (questionMode) {
        reply.image = body;
        return reply;
    }
    reply.doc = QJsonDocument::fromJson(body);
    const QJsonObject object = reply.doc.object();
    const QJsonValue image = object.value(kWordDuruvImageKey);
    if (image.isString()) {
        auto decoded =
            QByteArray::fromBase64Encoding(image.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            reply.image = *decoded;
    }
    const QJsonValue skipped = object.value(kWordDuruvSkippedKey);
    if (skipped.isDouble())
        reply.skippedWords = skipped.toInt(0);
    return reply;
}

QStringList clsVellWordDuruvExchange::headerLogLines(const QNetworkRequest &request)
{
    QStringList lines;
    QList<QByteArray> names = request.rawHeaderList();
    for (const QByteArray &name : names) {
        if (isWordDuruvSecretHeader(name))
            lines << QString::fromLatin1(name);
        else
            lines << QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(request.rawHeader(name));
    }
    return lines;
}
