#pragma once

#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;
class IQuestionImageOwner;
class clsQuestionResults;

// Fetches the images of questions this computer did not capture: one request
// at a time over a resumed class's questions (a new run drops the one before
// it), and single downloads for questions started elsewhere. Each image is stored as the question's full
// image with its thumbnail, unless the question already has one.
// GUI thread only.
class clsQuestionImageDownloader : public QObject
{
    Q_OBJECT

public:
    static const QString USER_AGENT_RESUMED_CLASS;    // "Quorix Duruv 5.0.4"
    static const QString USER_AGENT_PREFIX;           // "Quorix Duruv "
    static const QString USER_AGENT_VERSION_FALLBACK; // "7.2.0"

    // The running application's version; a null string when the main window
    // or its identity object is missing.
    using VersionSource = std::function<QString()>;
    static QString versionFromMainWindow();

    explicit clsQuestionImageDownloader(IQuestionImageOwner *owner, QObject *parent = nullptr,
                                        VersionSource version = &clsQuestionImageDownloader::versionFromMainWindow);
    ~clsQuestionImageDownloader() override;

    // "User-Agent" of a push-event download.
    QString pusherUserAgent() const;

    // Runs over a list send the versioned User-Agent of single downloads
    // instead of the fixed resumed-class one (the pre-authored quiz window).
    void setRunUserAgentCarriesVersion(bool on) { m_runUserAgentCarriesVersion = on; }
    // A run goes on to the end of the list as it is now, so questions added
    // during the run are fetched too (the pre-authored quiz window); by
    // default it ends at the size the list had when the run started.
    void setRunFollowsListSize(bool on) { m_runFollowsListSize = on; }
    void setVersionSource(VersionSource version) { m_version = std::move(version); }
    // An image that stalls this long fails like any other network error, so
    // it holds up neither the run nor the push-event signal.
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    int transferTimeout() const { return m_transferTimeoutMs; }

    int resumedImageIndex() const { return m_resumedImageIndex; }
    int resumedImageCount() const { return m_resumedImageCount; }
    bool isPusherImagePending() const { return m_pusherImagePending; }

public slots:
    void handleStartRetrieveQuestionImagesForResumedClass(QList<clsQuestionResults *> *questionList);
    void handleContinueRetrieveQuestionImagesForResumedClass();
    void handleStartRetrieveQuestionImageForQuestionFromPusherEvent(clsQuestionResults *question);

signals:
    void on_allQuestoinImagesDownloadedForResumedSession();
    void on_questionImageDownloadedForQuestionFromPusherEvent();

private slots:
    void handleImageNetworkRequestCompleted(QNetworkReply *networkReply);
    void handleImageNetworkReplyError(QNetworkReply::NetworkError code);

private:
    enum class RequestKind { ResumedClass, PusherEvent };
    struct PendingImage
    {
        RequestKind kind = RequestKind::ResumedClass;
        QPointer<clsQuestionResults> question;
    };

    void sendImageRequest(clsQuestionResults *question, RequestKind kind, const char *caller);
    // The next image of the run that is current when this is called, once the
    // event loop is back; a run started meanwhile is left alone.
    void continueRunLater();
    // Aborts the current run's outstanding reply; its answer is not looked at.
    void dropResumedRun();
    void storeImage(clsQuestionResults *question, const QByteArray &data);

    IQuestionImageOwner *m_owner = nullptr;
    VersionSource m_version;
    QNetworkAccessManager *m_imageNetworkManager = nullptr;
    QNetworkReply *m_imageReply = nullptr;
    QList<clsQuestionResults *> *m_resumedQuestionList = nullptr;
    int m_resumedImageIndex = 0;
    int m_resumedImageCount = 0;
    int m_resumedRun = 0;
    QPointer<clsQuestionResults> m_questionFromQuestionStartPusherEvent;
    bool m_pusherImagePending = false;
    bool m_runUserAgentCarriesVersion = false;
    bool m_runFollowsListSize = false;
    int m_transferTimeoutMs;
    // Which question each outstanding reply was requested for.
    QHash<QNetworkReply *, PendingImage> m_pendingImages;
};
