#include "api/clsWebEngineRequestInterceptor.h"

#include "api/clsVellLogScrubber.h"
#include "api/globalLogText.h"

#include <QDebug>
#include <QWebEngineUrlRequestInfo>

clsWebEngineRequestInterceptor::clsWebEngineRequestInterceptor()
    : QWebEngineUrlRequestInterceptor(nullptr)
{
}

QString clsWebEngineRequestInterceptor::describeRequest(int navigationType, const QByteArray &method, const QUrl &url)
{
    return QStringLiteral("info navtype: %1 method: %2 url: %3")
        .arg(QString::number(navigationType), QString::fromLatin1(method), scrubbedUrl(url));
}

void clsWebEngineRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    qDebug().noquote() << describeRequest(static_cast<int>(info.navigationType()), info.requestMethod(),
                                          info.requestUrl());
}
