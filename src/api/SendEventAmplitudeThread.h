#pragma once

#include "api/clsVellEndpointTable.h"

#include <QJsonObject>
#include <QNetworkReply>
#include <QString>
#include <QThread>

#include <atomic>

class IController;
class QNetworkAccessManager;
class QNetworkRequest;
class clsEventLoop;
class clsVellConnectionManager;

// Posts one meeting event to the meeting-events service on a thread of its
// own, authorised with the instructor's web-login access token as published
// when the request is made (clsWebLoginAccessToken). One object per
// event: the caller starts it and connects finished() to deleteLater().
//
// The object itself lives on the creating (GUI) thread; the network objects
// live on the worker thread, and their signals are handled there too, so
// nothing but the constructor's copies crosses threads.
class SendEventAmplitudeThread : public QThread
{
    Q_OBJECT

public:
    static const QString EVENT_TYPE_DESKTOP_TIMER_SHOWN;
    static const QString EventTypeJsonKey;
    static const QString MeetingIdJsonKey;
    static const QString CourseIdJsonKey;
    static const QString ActorIdJsonKey;

    // How long the request may go without any bytes moving before it is
    // abandoned, so a stalled server cannot hold the thread for ever.
    static constexpr int TRANSFER_TIMEOUT_MS = clsVellEndpointTable::HTTP_REQ_TIMEOUT_VALUE;

    SendEventAmplitudeThread(int eventType, QString meetingId, QString courseId, QString actorId, QString extraText1,
                             int questionNumber, QString extraText2, IController *controller = nullptr,
                             QObject *parent = nullptr);
    ~SendEventAmplitudeThread() override;

    // Takes effect for a request not yet sent; call before start().
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    int transferTimeout() const { return m_transferTimeoutMs; }

public slots:
    void handleEventRequestCompleted();
    void handleEventRequestFailure(QNetworkReply::NetworkError networkError);

protected:
    void run() override;

private:
    bool prepareRequestJson();
    void prepareDesktopTimerShownRequestJson();
    void prepareCommonRequestData(QJsonObject &json) const;
    // Builds and sends the request on the worker thread.
    void postRequest();
    // Deletes the worker-thread objects on the worker thread, before it ends.
    void releaseNetworkObjects();

    int m_amplitudeEventType;
    QString m_meetingId;
    QString m_courseId;
    QString m_actorId;
    QString m_extraText1;
    int m_questionNumber;
    QString m_extraText2;
    QJsonObject m_requestJson;
    IController *m_controller;
    clsVellConnectionManager *m_vellConnectionManager = nullptr;
    QNetworkAccessManager *m_networkAccessManager = nullptr;
    QNetworkRequest *m_request = nullptr;
    QNetworkReply *m_reply = nullptr;
    clsEventLoop *m_threadEventLoop = nullptr;
    int m_transferTimeoutMs = TRANSFER_TIMEOUT_MS;
    // Set by the worker as the last thing it does with this object; read by
    // the destructor after wait(). Qt's own hand-over (its internal mutex and
    // event queue) is invisible to the thread sanitizer, this one is not.
    std::atomic<bool> m_workerDone{false};
};
