#pragma once
// Ships critical and fatal log messages as JSON records to the log-collection
// service, one POST per message, at most MAX_MESSAGES per run.

#include "util/BoundedNetworkAccessManager.h"

#include <QFile>
#include <QJsonArray>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QtGlobal>

class QNetworkReply;

class clsLoggerLoggly : public QObject
{
    Q_OBJECT
public:
    // Reads the collection host, token and subdomain from the settings store
    // and becomes g_singleton. Without a complete configuration it stays inert.
    clsLoggerLoggly();
    ~clsLoggerLoggly() override;

    // Qt message handler: ships critical and fatal messages through g_singleton.
    static void debugHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);
    void _debugHandlerPrivate(QtMsgType type, const QMessageLogContext &context, const QString &msg);

    static void setUserId(const QString &userId);
    void _setUserIdPrivate(const QString &userId);

    void diagnosticLog(const QString &text);
    void diagnosticLog(const QByteArray &text);

    // The local copy is closed unless someone opens it; this opens it at the
    // given path (appending) and names it so.
    bool openLocalCopy(const QString &filePath);
    QString localCopyFileName() const;

    // "https" unless changed; only "http" and "https" are taken.
    bool setEndpointScheme(const QString &scheme);

    bool isShipping() const;
    qint32 messageCount() const;

    static clsLoggerLoggly *g_singleton;
    static QString LOGGLY_ENDPOINT;
    static const QString LOGGLY_CONTENT_TYPE;
    static QString VELL_TOKEN;
    static QString VELL_SUBDOMAIN;
    static const QString DTIME_FORMAT;

    static const QString LOGGLY_SCHEME;
    static const QString LOGGLY_PATH;
    static const QString SETTINGS_HOST_KEY;
    static const QString SETTINGS_TOKEN_KEY;
    static const QString SETTINGS_SUBDOMAIN_KEY;
    static constexpr qint32 MAX_MESSAGES = 500;

private slots:
    void handleNetworkRequestCompletion(QNetworkReply *reply);

private:
    void readConfiguration();
    void post(const QByteArray &body);
    void appendToLocalCopy(const QByteArray &bytes);
    QByteArray scrubbed(QByteArray bytes) const;
    QString endpointWithoutToken() const;

    BoundedNetworkAccessManager m_networkManager;
    QString m_endpoint;
    QJsonArray m_tags;
    QFile m_localCopy;
    qint32 m_messageCount = 0;

    bool m_shipping = false;
    QString m_scheme;
    QString m_host;
    // Guards m_messageCount and m_tags (the handler and setUserId run on any thread).
    mutable QMutex m_stateMutex;
    // Guards m_localCopy: the cap line is written on the logging thread.
    QMutex m_localCopyMutex;
};
