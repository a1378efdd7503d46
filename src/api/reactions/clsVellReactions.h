#pragma once

#include "api/clsVellEndpointTable.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

// The reactions service of the cloud for one meeting: switches students'
// reactions on and off, clears the reactions received so far, fetches the
// reactions configuration and asks whether reactions are active. Each outcome
// is reported through a signal; the toolbar owns the client (created without
// a parent) and the reactions window shows what the signals deliver.
//
// Lives on the GUI thread; its listeners run inside its finished handlers.
class clsVellReactions : public QObject
{
    Q_OBJECT

public:
    // Transfer time-out of the on/off and clear calls, in milliseconds.
    static constexpr int REACTIONS_ON_OFF_API_TIMEOUT = 20000;
    // Transfer time-out of the configuration and status calls: the REST
    // core's usual request time-out, so a stalled reply still ends.
    static constexpr int REACTIONS_QUERY_API_TIMEOUT = clsVellEndpointTable::HTTP_REQ_TIMEOUT_VALUE;

    clsVellReactions();
    ~clsVellReactions() override;

    // Stores a non-empty id; an empty one is refused and the stored id stays.
    void setMeetingId(QString meetingId);
    // Switches reactions on or off. While the meeting ends the call is never
    // refused, and a failure is reported as a success so the exit goes on.
    void turnReactionsOnOff(bool turnOn, bool endMeeting);
    void clearReactions();
    void getReactionsConfiguration();
    void getReactionsStatus();
    // Forgets the switch in flight and the confirmed state (0, off).
    void reset();
    // Takes the state the cloud reported for a resumed class as confirmed, so
    // a later switch to the other state is not refused as a repeat.
    void adoptReactionsState(bool on) { m_reactionsState = on ? 1 : 0; }

    // The rows of a configuration reply: one per element of "reactionsEmojis",
    // each {pause period, hold period, emoji code, image URL}. A body that is
    // not a JSON object gives no rows.
    static QList<QStringList> parseReactionsConfig(const QByteArray &body);
    // "isReactionsActive" of a status reply; false when missing or not a bool.
    static bool parseReactionsStatus(const QByteArray &body);

    // ---- Read access for the toolbar and tests.
    QString meetingId() const { return m_meetingId; }
    int reactionsState() const { return m_reactionsState; }
    bool isSwitchInProgress() const { return m_switchInProgress; }

    // ---- Test seams: shorter transfer time-outs.
    void setSwitchTransferTimeout(int ms) { m_switchTransferTimeoutMs = ms; }
    void setQueryTransferTimeout(int ms) { m_queryTransferTimeoutMs = ms; }

signals:
    void on_reactionsStateSwitchRequestComplete(bool turningOn, bool success);
    void on_clearReactionsRequestComplete(bool success);
    void on_reactionsConfigRequestComplete(QList<QStringList> reactionsConfigData);
    void on_reactionsStatusRequestComplete(bool isReactionsActive);

private slots:
    void handleReactionsRequestFinished();
    void handleReactionsRequestError(QNetworkReply::NetworkError errorCode);
    void handleClearReactionsRequestFinished();
    void handleClearReactionsRequestError(QNetworkReply::NetworkError errorCode);
    void handleConfigReactionsRequestFinished();
    void handleStatusReactionsRequestFinished();
    void handleStatusReactionsRequestError(QNetworkReply::NetworkError errorCode);

private:
    using FinishedSlot = void (clsVellReactions::*)();
    using ErrorSlot = void (clsVellReactions::*)(QNetworkReply::NetworkError);

    // Replaces the description and reply of one kind of call with a new call
    // of `method` carrying `body`, sent with the cloud headers.
    void sendCall(const char *operation, const QString &path, const QByteArray &method, const QByteArray &body,
                  int transferTimeoutMs, std::unique_ptr<QNetworkRequest> &request, QPointer<QNetworkReply> &reply,
                  FinishedSlot finished, ErrorSlot error);
    // Disconnects a held reply from the client, stops it and lets it go.
    void releaseReply(QPointer<QNetworkReply> &reply);
    // Clean-up after a finished handler; a call of the same kind that a
    // listener started meanwhile keeps its request and reply.
    static void finishCall(const QPointer<QNetworkReply> &handled, QPointer<QNetworkReply> &reply,
                           std::unique_ptr<QNetworkRequest> &request);

    QNetworkAccessManager *m_networkAccessManager = nullptr;
    std::unique_ptr<QNetworkRequest> m_reactionsRequest;
    QPointer<QNetworkReply> m_reactionsReply;
    std::unique_ptr<QNetworkRequest> m_clearReactionsRequest;
    QPointer<QNetworkReply> m_clearReactionsReply;
    QString m_meetingId;
    std::unique_ptr<QNetworkRequest> m_reactionsConfigRequest;
    QPointer<QNetworkReply> m_reactionsConfigReply;
    std::unique_ptr<QNetworkRequest> m_reactionsStatusRequest;
    QPointer<QNetworkReply> m_reactionsStatusReply;
    bool m_requestedOn = false;
    bool m_switchInProgress = false;
    bool m_endingMeeting = false;
    qint32 m_reactionsState = 0;

    int m_switchTransferTimeoutMs = REACTIONS_ON_OFF_API_TIMEOUT;
    int m_queryTransferTimeoutMs = REACTIONS_QUERY_API_TIMEOUT;
};
