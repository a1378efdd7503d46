#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

class QNetworkRequest;
class clsVellConnectionManager;

// What the clicker uploader asks of the application, handed to it by the
// gateway. Both run on the uploader's thread; either may be empty.
struct API_UploaderServices
{
    // Adds the cloud's common headers (client tag, signature) to a
    // remote-events post of `body`.
    std::function<void(QNetworkRequest &request, const QByteArray &body)> signRequest;
    // Takes the multiple-choice batch `answers` the cloud accepted for the
    // class session `meetingId`.
    std::function<void(const QJsonObject &answers, const QString &meetingId)> takeAnswers;
};

// The application's services: signed by `core`, answers handed to the active
// toolbar on the GUI thread while it still runs their class session.
API_UploaderServices quorixApplicationUploaderServices(clsVellConnectionManager *core);
