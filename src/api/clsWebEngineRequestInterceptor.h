#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Diagnosis of the web view's traffic: logs each request of a profile it is
// installed on, with tokens scrubbed from the URL, and changes nothing. The
// application installs it on no profile.
class clsWebEngineRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    clsWebEngineRequestInterceptor();

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // The logged line: "info navtype: <n> method: <method> url: <scrubbed url>".
    static QString describeRequest(int navigationType, const QByteArray &method, const QUrl &url);
};
