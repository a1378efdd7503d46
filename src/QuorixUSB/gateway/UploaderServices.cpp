#include "QuorixUSB/gateway/UploaderServices.h"

#include "api/IToolbarEventSink.h"
#include "api/clsToolbarSinkGate.h"
#include "api/clsVellConnectionManager.h"

#include <QJsonDocument>
#include <QPointer>

API_UploaderServices quorixApplicationUploaderServices(clsVellConnectionManager *core)
{
    API_UploaderServices services;
    QPointer<clsVellConnectionManager> signer(core);
    services.signRequest = [signer](QNetworkRequest &request, const QByteArray &body) {
        if (signer)
            signer->addCommonHeadersToNewApiService(&request, true, false, QStringLiteral("POST"),
                                                    static_cast<unsigned long>(body.size()),
                                                    request.header(QNetworkRequest::ContentTypeHeader).toString());
    };
    services.takeAnswers = [](const QJsonObject &answers, const QString &meetingId) {
        const QJsonDocument document(answers);
        clsToolbarSinkGate::postForClassSession(meetingId, [document](IToolbarEventSink &toolbar) {
            toolbar.addAnswerEventIntoQueue(document, false, true);
        });
    };
    return services;
}
