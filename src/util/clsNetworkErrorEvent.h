#pragma once
// One recorded change of the cloud connection's state.

#include <QDateTime>
#include <QObject>
#include <QString>

class clsNetworkErrorEvent : public QObject
{
    Q_OBJECT
public:
    // Zero is normal, positive values are errors, negative values are never a
    // state of the connection.
    enum NETWORK_ERROR_STATE_t : qint32 {
        NEM_STATE_INVALID_INDEX = -2,
        NEM_STATE_INVALID = -1,
        NEM_STATE_NORMAL = 0,
        NEM_STATE_WEBVIEW_LOAD_FAILED = 1,
        NEM_STATE_OTHER_ERROR = 2,
        NEM_STATE_SOCKET_DISCONNECTED = 3,
        NEM_STATE_ERROR_TITLE = 4,
    };
    Q_ENUM(NETWORK_ERROR_STATE_t)

    clsNetworkErrorEvent(NETWORK_ERROR_STATE_t state, const QString &description, const QDateTime &time);
    // A copy keeps the recorded values and id but has a QObject base of its own.
    clsNetworkErrorEvent(const clsNetworkErrorEvent &other);
    clsNetworkErrorEvent &operator=(const clsNetworkErrorEvent &other);
    ~clsNetworkErrorEvent() override = default;

    NETWORK_ERROR_STATE_t getState() const { return m_state; }
    QString getDescription() const { return m_description; }
    QDateTime getTime() const { return m_time; }
    qint64 getEventId() const { return m_eventId; }

    static qint64 g_nextEventId;
    static qint64 _eventIdFactory();

private:
    NETWORK_ERROR_STATE_t m_state;
    QString m_description;
    QDateTime m_time;
    qint64 m_eventId;
};
