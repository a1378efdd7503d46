#pragma once

#include "api/clsVellEndpointTable.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QString>
#include <QThread>

class IController;
class QNetworkAccessManager;
class clsVellConnectionManager;

// Process-wide switch for analytics beacons: off at start-up, and while it is
// off no beacon sender is created.
extern bool globalSendEventBeacon;

// Posts one analytic log record (a beacon) to the event-log service as a
// signed request. Although a QThread, it is never started: the GUI thread
// calls run() directly, which posts and returns; the reply is handled on the
// GUI thread and the sender then deletes itself.
class SendEventBeaconThread : public QThread
{
    Q_OBJECT

public:
    static const QString LOG_TYPE_CONFIDENCE_DETAILS_CLICKED_ACTION;
    static const QString ACTION_TYPE_CONFIDENCE_DETAILS_CLICKED;
    static const QString LogEventJsonKey;
    static const QString AnalyticLogJsonKey;
    static const QString LogTypeJsonKey;
    static const QString ActionTypeJsonKey;
    static const QString IdentificationIdJsonKey;
    static const QString UserIdJsonKey;
    static const QString CourseIdJsonKey;
    static const QString SessionIdJsonKey;
    static const QString ClassSectionIdJsonKey;
    static const QString QuestionNumberJsonKey;
    static const QString QuestionIdJsonKey;
    static const QString ActivityIdJsonKey;
    static const QString ProductVersionJsonKey;
    static const QString OsJsonKey;
    static const QString OsVersionJsonKey;

    // How long the post may go without any bytes moving before it is
    // abandoned, so a stalled server cannot keep the sender alive for ever.
    static constexpr int TRANSFER_TIMEOUT_MS = clsVellEndpointTable::HTTP_REQ_TIMEOUT_VALUE;

    SendEventBeaconThread(int logType, QString identificationId, QString activityId, int questionNumber,
                          QString questionId, IController *controller = nullptr, QObject *parent = nullptr);

    // Takes effect for a post not yet sent; call before run().
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    int transferTimeout() const { return m_transferTimeoutMs; }

    // Posts the beacon and returns at once; the sender deletes itself when the
    // reply has been handled, or at once when nothing was posted.
    void run() override;

public slots:
    void handleEventLogCompleted();
    void handleEventLogFailure(QNetworkReply::NetworkError networkError);

private:
    bool prepareRequestJson();
    void prepareConfidenceDetailsClickedActionRequestJson();
    void prepareCommonRequestData(QJsonObject &json) const;
    void packAnalyticalLog(const QJsonObject &record);
    // Posts the prepared JSON; false when the REST core gave no request to send.
    bool postRequest();

    int m_eventBeaconType;
    QString m_identificationId;
    QString m_activityId;
    int m_questionNumber;
    QString m_questionId;
    QJsonObject m_requestJson;
    IController *m_controller;
    clsVellConnectionManager *m_vellManager = nullptr;
    QNetworkAccessManager *m_networkAccessManager = nullptr;
    QNetworkReply *m_reply = nullptr;
    int m_transferTimeoutMs = TRANSFER_TIMEOUT_MS;
};
