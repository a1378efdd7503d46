/*
 * Fetches question pictures over the network and puts them into their questions, either as a run
 * through a resumed class's list or as a single fetch for a pushed question. Both ways end in
 * sendImageRequest, which records the reply in m_pendingImages; handleImageNetworkRequestCompleted
 * takes that entry out, stores the image and then branches on its kind. A run moves on through
 * continueRunLater, after an error-free reply or a skipped question, until the continue slot finds
 * no further index and emits its signal. The number in m_resumedRun ties a delayed step to the run
 * that queued it.
 */
#include "ui/results/clsQuestionImageDownloader.h"

#include "api/clsVellEndpointTable.h"
#include "api/clsVellLogScrubber.h"
#include "api/globalLogText.h"
#include "config/QuorixVariables.h"
#include "data/clsQuestionResults.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/results/IQuestionImageOwner.h"
#include "ui/results/clsVellQuestionListView.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/EncodedPixmap.h"
#include "util/qxlog.h"

#include <QImage>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPixmap>
#include <QTimer>

const QString clsQuestionImageDownloader::USER_AGENT_RESUMED_CLASS = QStringLiteral("Quorix Duruv 5.0.4");
const QString clsQuestionImageDownloader::USER_AGENT_PREFIX = QStringLiteral("Quorix Duruv ");
const QString clsQuestionImageDownloader::USER_AGENT_VERSION_FALLBACK = QStringLiteral("7.2.0");

QString clsQuestionImageDownloader::versionFromMainWindow()
{
    if (!MainWindow::g_singleton || !MainWindow::g_singleton->m_appVariables)
        return QString();
    return MainWindow::g_singleton->m_appVariables->VersionNumber;
}

// The owner is not deleted here and may be null; both places that use it check first. The timeout
// starts from the endpoint table's value and holds until setTransferTimeout replaces it for later
// requests.
clsQuestionImageDownloader::clsQuestionImageDownloader(IQuestionImageOwner *owner, QObject *parent,
                                                       VersionSource version)
    : QObject(parent)
    , m_owner(owner)
    , m_version(std::move(version))
    , m_transferTimeoutMs(clsVellEndpointTable::HTTP_REQ_TIMEOUT_VALUE)
{
}

clsQuestionImageDownloader::~clsQuestionImageDownloader() = default;

// The fallback is chosen on a null string, not on an empty one. With no version source, or one
// that returns a null string, the result is "Quorix Duruv 7.2.0"; an empty but non-null version is
// appended as it is.
QString clsQuestionImageDownloader::pusherUserAgent() const
{
    const QString version = m_version ? m_version() : QString();
    return USER_AGENT_PREFIX + (version.isNull() ? USER_AGENT_VERSION_FALLBACK : version);
}

void clsQuestionImageDownloader::handleStartRetrieveQuestionImagesForResumedClass(
    QList<clsQuestionResults *> *questionList)
{
    // Must come first: it cancels the former run's reply and delayed step before the list, count
    // and index they work with are replaced.
    dropResumedRun();
    if (m_owner)
        m_owner->setQuestionList(questionList);
    // The list is kept by pointer, not copied, so it has to stay alive while the run goes on.
    m_resumedQuestionList = questionList;
    m_resumedImageCount = questionList ? int(questionList->count()) : 0;
    m_resumedImageIndex = 0;
    // An empty or null list ends here without the all-downloaded signal. A list whose questions
    // merely have no pictures does reach the signal, because skipped questions still step through
    // the continue slot.
    if (m_resumedImageCount <= 0) {
        m_resumedImageCount = 0;
        return;
    }
    sendImageRequest(m_resumedQuestionList->at(0), RequestKind::ResumedClass,
                     "handleStartRetrieveQuestionImagesForResumedClass");
}

void clsQuestionImageDownloader::handleContinueRetrieveQuestionImagesForResumedClass()
{
    // With 3 questions at the start and index 2 just done, 2 + 1 >= 3 ends the run. If the run
    // follows the list and a fourth question was added meanwhile, count is 4 and index 3 is
    // fetched too.
    const int count =
        m_runFollowsListSize && m_resumedQuestionList ? int(m_resumedQuestionList->count()) : m_resumedImageCount;
    if (m_resumedImageIndex + 1 >= count) {
        emit on_allQuestoinImagesDownloadedForResumedSession();
        return;
    }
    // If 5 questions were counted but 3 are left, indexes 3 and 4 yield null; sendImageRequest
    // logs them and steps on, so the run still reaches its signal.
    ++m_resumedImageIndex;
    // The list may have shrunk since the sequence started.
    clsQuestionResults *question = m_resumedQuestionList && m_resumedImageIndex < m_resumedQuestionList->count()
                                       ? m_resumedQuestionList->at(m_resumedImageIndex)
                                       : nullptr;
    sendImageRequest(question, RequestKind::ResumedClass, "handleContinueRetrieveQuestionImagesForResumedClass");
}

void clsQuestionImageDownloader::handleStartRetrieveQuestionImageForQuestionFromPusherEvent(
    clsQuestionResults *question)
{
    qCDebug(qxCategory) << "handleStartRetrieveQuestionImageForQuestionFromPusherEvent";
    if (!question) {
        qCCritical(qxCategory) << "Encountered NULL. question is null.";
        return;
    }
    // Stays set until the reply has been handled, whether it succeeds or fails.
    m_pusherImagePending = true;
    m_questionFromQuestionStartPusherEvent = question;
    sendImageRequest(question, RequestKind::PusherEvent, "handleStartRetrieveQuestionImageForQuestionFromPusherEvent");
}

void clsQuestionImageDownloader::sendImageRequest(clsQuestionResults *question, RequestKind kind, const char *caller)
{
    if (!question) {
        // Nothing to fetch for a missing entry; the sequence moves on.
        qCCritical(qxCategory) << caller << "Encountered NULL. question is null.";
        // A push-event request has no sequence to continue, and its caller has already turned null
        // away.
        if (kind == RequestKind::ResumedClass)
            continueRunLater();
        return;
    }
    if (kind == RequestKind::ResumedClass && question->m_imageUrl.trimmed().isEmpty()) {
        // A question without a picture (one asked from another device, a
        // quiz question without an image) has nothing to fetch: the request
        // would fail at once and end the run before the later questions.
        qCDebug(qxCategory) << caller << "no image address for question" << question->m_questionIndex;
        // Applies to runs only. A pushed question with a blank address is still requested, so that
        // its completion can emit the signal its listeners wait for.
        continueRunLater();
        return;
    }
    // Created at the first request and then reused, so the finished signal is connected once and a
    // reply is not handled twice. As a child of this object the manager is destroyed with it.
    if (!m_imageNetworkManager) {
        m_imageNetworkManager = new BoundedNetworkAccessManager(this);
        connect(m_imageNetworkManager, &QNetworkAccessManager::finished, this,
                &clsQuestionImageDownloader::handleImageNetworkRequestCompleted);
    }
    QNetworkRequest request{QUrl(question->m_imageUrl)};
    // Single downloads carry the versioned text in either case; the flag matters for runs alone.
    const bool fixedUserAgent = kind == RequestKind::ResumedClass && !m_runUserAgentCarriesVersion;
    request.setRawHeader("User-Agent", (fixedUserAgent ? USER_AGENT_RESUMED_CLASS : pusherUserAgent()).toUtf8());
    request.setTransferTimeout(m_transferTimeoutMs);
    m_imageReply = m_imageNetworkManager->get(request);
    // A single download may overlap a run, and m_imageReply remembers just the latest reply. This
    // entry is what tells the completion slot the kind and the question of the reply it was given.
    m_pendingImages.insert(m_imageReply, PendingImage{kind, question});
    qCDebug(qxCategory) << caller << "imageUrl=" << clsVellLogScrubber::FilterOutSecurityInfo(question->m_imageUrl);
    connect(m_imageReply, &QNetworkReply::errorOccurred, this,
            &clsQuestionImageDownloader::handleImageNetworkReplyError);
}

// Going through the event loop keeps a long stretch of questions without pictures from nesting one
// call inside the next. The run number is copied when the step is queued: if run 4 queues it and a
// new start makes the number 5, the step does nothing.
void clsQuestionImageDownloader::continueRunLater()
{
    QTimer::singleShot(0, this, [this, run = m_resumedRun] {
        if (run == m_resumedRun)
            handleContinueRetrieveQuestionImagesForResumedClass();
    });
}

void clsQuestionImageDownloader::dropResumedRun()
{
    // Makes steps already queued by continueRunLater stale, even when no reply is outstanding.
    ++m_resumedRun;
    for (auto it = m_pendingImages.begin(); it != m_pendingImages.end();) {
        if (it->kind != RequestKind::ResumedClass) {
            ++it;
            continue;
        }
        QNetworkReply *reply = it.key();
        // The entry goes before abort(), because aborting makes the manager report the reply as
        // finished. The completion slot then finds no entry and returns without storing an image
        // or moving the new run on.
        it = m_pendingImages.erase(it);
        if (m_imageReply == reply)
            m_imageReply = nullptr;
        // Cuts the reply's own error signal, so a deliberate abort is not logged as a network
        // error. Push-event replies are left running by this loop.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void clsQuestionImageDownloader::handleImageNetworkRequestCompleted(QNetworkReply *networkReply)
{
    if (!networkReply)
        return;
    // Scheduled ahead of the lookup so that replies without an entry are released too. Deletion
    // waits for the event loop, so the reply can still be read below.
    networkReply->deleteLater();
    // A reply of a dropped run.
    if (!m_pendingImages.contains(networkReply))
        return;
    const PendingImage pending = m_pendingImages.take(networkReply);
    if (m_imageReply == networkReply)
        m_imageReply = nullptr;

    const qint64 available = networkReply->bytesAvailable();
    const QNetworkReply::NetworkError error = networkReply->error();
    if (error != QNetworkReply::NoError)
        qCCritical(qxCategory) << "handleImageNetworkRequestCompleted"
                               << "network request completed failed:" << loggedReplyError(*networkReply);
    qCDebug(qxCategory) << "handleImageNetworkRequestCompleted"
                        << "isFinished=" << networkReply->isFinished() << "bytesAvailable=" << available
                        << "error=" << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);

    // Stored before any signal or next step, so a listener finds the image already in its
    // question.
    if (available > 0)
        storeImage(pending.question, networkReply->readAll());

    if (pending.kind == RequestKind::ResumedClass) {
        if (error == QNetworkReply::NoError)
            continueRunLater();
        return;
    }
    // Emitted after a failed download as well, so listeners must check whether the question has an
    // image. The pending flag is cleared afterwards: a directly connected slot still sees
    // isPusherImagePending() return true.
    emit on_questionImageDownloadedForQuestionFromPusherEvent();
    m_questionFromQuestionStartPusherEvent = nullptr;
    m_pusherImagePending = false;
}

void clsQuestionImageDownloader::storeImage(clsQuestionResults *question, const QByteArray &data)
{
    QImage image;
    const bool loaded = image.loadFromData(data, "JPG");
    qCDebug(qxCategory) << "fullImage.loadFromData(dataReceived, \"JPG\")(loaded)=" << loaded;
    // The question may have gone while its image was on the way.
    if (!question || !question->m_image.isNull())
        return;
    // The downloaded file is kept as it came; its pixels only for the thumbnail.
    question->m_image = EncodedPixmap::fromEncoded(data, image);
    // Data that could not be decoded gives a null thumbnail instead of scaling a null image.
    question->m_thumbnail =
        image.isNull()
            ? QPixmap()
            : QPixmap::fromImage(image.scaled(clsQuestionResults::THUMBNAIL_WIDTH, clsQuestionResults::THUMBNAIL_HEIGHT,
                                              Qt::KeepAspectRatio, Qt::FastTransformation));
    // A view that is missing or hidden is left alone; a visible one gets its hit rects rebuilt
    // before the repaint is requested.
    clsVellQuestionListView *listView = m_owner ? m_owner->getQuestionListView() : nullptr;
    if (listView && listView->isVisible()) {
        listView->handleRebuildHitRects();
        listView->update();
    }
}

// Logs only. Qt also reports a failed reply as finished, and that slot does the clean-up, so
// releasing the reply or its entry here would interfere with it.
void clsQuestionImageDownloader::handleImageNetworkReplyError(QNetworkReply::NetworkError code)
{
    qCDebug(qxCategory) << "QNetworkReply::NetworkError error=" << code;
    qCDebug(qxCategory) << "m_questionFromQuestionStartPusherEvent: "
                        << static_cast<const void *>(m_questionFromQuestionStartPusherEvent.data());
}
