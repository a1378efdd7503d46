#include "api/clsWebEngineRequestInterceptor.h"

#include "api/clsVellLogScrubber.h"

#include <QDebug>
#include <QWebEngineUrlRequestInfo>

clsWebEngineRequestInterceptor::clsWebEngineRequestInterceptor()
    : QWebEngineUrlRequestInterceptor(nullptr)
{
}

QString clsWebEngineRequestInterceptor::describeRequest(int navigationType, const QByteArray &method,
                                                        const QUrl &url)
{
    return QStringLiteral("info navtype: %1 method: %2 url: %3")
        .arg(QString::number(navigationType), QString::fromLatin1(method),
             clsVellLogScrubber::FilterOutSecurityInfo(url.toString()));
}

void clsWebEngineRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    qDebug().noquote() << describeRequest(static_cast<int>(info.navigationType()), info.requestMethod(),
                                          info.requestUrl());
}
