#include "checkforupdate/UpdateDownloadManager.h"

#include "api/clsVellLogScrubber.h"
#include "checkforupdate/IUpdater.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/QuorixVariables.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/OutsideText.h"
#include "util/qxlog.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

UpdateDownloadManager::UpdateDownloadManager(IUpdater *updater, QuorixVariables *variables, QObject *parent)
    : QObject(parent)
    , m_updater(updater)
    , m_variables(variables)
{
    m_manager = new BoundedNetworkAccessManager(this);
    // The package is written into the folder that holds the bundle, which
    // m_workingFolder (".") names once that folder is current.
    IMainWindow::getWorkingFolderPath();
}

// The unfinished package file is discarded with the manager.
UpdateDownloadManager::~UpdateDownloadManager() = default;

void UpdateDownloadManager::setTarget(const QString &target)
{
    m_target = target;
}

void UpdateDownloadManager::setTargetDirectory(const QString &targetDirectory)
{
    m_targetDirectory = targetDirectory;
}

void UpdateDownloadManager::setViewReference(UpdaterGUI *view)
{
    m_view = view;
}

void UpdateDownloadManager::startDownloadUpdate()
{
    const QUrl url(m_target, QUrl::TolerantMode);
    // A package comes over https only; plain http or a local file is never
    // fetched, whatever the signature check would say afterwards.
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qCWarning(qxCategory).noquote() << "Package address is not https, not downloaded:"
                                        << clsVellLogScrubber::FilterOutSecurityInfo(url.toString());
        endFailedDownload(UpdateDownloadFailure::NoPackage);
        return;
    }
    QNetworkRequest request(url);
    const QString version = m_variables ? m_variables->versionString : QString();
    const QByteArray userAgent = QStringLiteral("Quorix Duruv %1").arg(version).toLocal8Bit();
    request.setRawHeader(QByteArrayLiteral("User-Agent"), userAgent);
    // Never follow a redirect from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    BoundedNetworkAccessManager::setAnswerLimit(request, m_maxPackageBytes);
    BoundedNetworkAccessManager::setAnswerDeadline(request, m_downloadDeadlineMs);
    qCDebug(qxCategory).noquote() << "url=" << clsVellLogScrubber::FilterOutSecurityInfo(url.toString());
    qCDebug(qxCategory).noquote() << "userAgentHeaderValue=" << QString::fromLocal8Bit(userAgent);

    m_package.reset();
    m_packageBytes = 0;
    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { downloadFinished(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        UpdateDownloadFailure failure = UpdateDownloadFailure::NotSaved;
        if (m_downloadActive && reply == m_reply && !storePackageBytes(reply, &failure))
            abandonPackage(failure);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdateDownloadManager::downloadProgress);
    connect(reply, &QNetworkReply::errorOccurred, this, &UpdateDownloadManager::error);
    m_downloadActive = true;
    if (m_view)
        m_view->setReadyForDownload();
}

void UpdateDownloadManager::abortDownload()
{
    if (!m_reply)
        return;
    qCDebug(qxCategory) << "Abort download, reply exists";
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->abort();
    reply->deleteLater();
}

void UpdateDownloadManager::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (m_view)
        m_view->updateProgressBar(bytesReceived, bytesTotal);
}

void UpdateDownloadManager::error(QNetworkReply::NetworkError networkError)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(networkError);
    qCDebug(qxCategory).noquote() << "error in download:"
                                  << (name ? QString::fromLatin1(name) : QString::number(networkError));
    // Cut past the allowed size: abandoned as a package found too large.
    if (BoundedNetworkAccessManager::cutOf(m_reply) == BoundedNetworkAccessManager::Cut::TooLarge) {
        logPackageTooLarge();
        abandonPackage(UpdateDownloadFailure::NoPackage);
        return;
    }
    endFailedDownload(UpdateDownloadFailure::Network);
}

void UpdateDownloadManager::endFailedDownload(UpdateDownloadFailure failure)
{
    m_downloadActive = false;
    m_package.reset();
    if (m_reply) {
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_updater)
        m_updater->postInstallation();
    offerRetry(failure);
}

void UpdateDownloadManager::offerRetry(UpdateDownloadFailure failure)
{
    // The offer disabled its choices for the download; nothing will be
    // installed now, so the user learns why and gets them back to try again
    // or leave.
    if (m_view)
        m_view->tellDownloadFailed(failure);
}

bool UpdateDownloadManager::openPackageFile(const QString &packageName)
{
    // The name is the last segment of the package address's path.
    qCDebug(qxCategory).noquote() << "packageName="
                                  << OutsideText::forLog(clsVellLogScrubber::FilterOutSecurityInfo(packageName));
    const QString path = m_workingFolder.filePath(packageName);
    // A link of that name would take the package wherever it points: the
    // link goes, and the package is a file of its own.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        qCDebug(qxCategory).noquote() << "cannot create"
                                      << OutsideText::forLog(clsVellLogScrubber::FilterOutSecurityInfo(packageName))
                                      << "a link of that name stays";
        return false;
    }
    m_package = std::make_unique<QSaveFile>(path);
    if (!m_package->open(QIODevice::WriteOnly)) {
        qCDebug(qxCategory).noquote() << "cannot create"
                                      << OutsideText::forLog(clsVellLogScrubber::FilterOutSecurityInfo(packageName))
                                      << m_package->errorString();
        m_package.reset();
        return false;
    }
    return true;
}

bool UpdateDownloadManager::storePackageBytes(QNetworkReply *reply, UpdateDownloadFailure *failure)
{
    *failure = UpdateDownloadFailure::NotSaved;
    const QString packageName = m_updater ? m_updater->getPackageName() : QString();
    // A longer announced length never gets here: the manager cuts the reply
    // at its headers. What the file and the reply hold together is this
    // download's own count.
    if (m_packageBytes + reply->bytesAvailable() > m_maxPackageBytes) {
        logPackageTooLarge();
        *failure = UpdateDownloadFailure::NoPackage;
        return false;
    }
    // Without a name the bytes wait in the reply for the finish notice.
    if (packageName.isEmpty())
        return true;
    if (!m_package && !openPackageFile(packageName))
        return false;
    const QByteArray chunk = reply->readAll();
    if (m_package->write(chunk) != chunk.size()) {
        qCDebug(qxCategory).noquote() << "cannot write"
                                      << OutsideText::forLog(clsVellLogScrubber::FilterOutSecurityInfo(packageName))
                                      << m_package->errorString();
        return false;
    }
    m_packageBytes += chunk.size();
    return true;
}

void UpdateDownloadManager::logPackageTooLarge() const
{
    qCDebug(qxCategory).noquote() << "package larger than" << m_maxPackageBytes << "bytes, not kept";
}

void UpdateDownloadManager::abandonPackage(UpdateDownloadFailure failure)
{
    m_package.reset();
    m_downloadActive = false;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (reply) {
        // Its error and finish notices would end the download a second time.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    offerRetry(failure);
}

void UpdateDownloadManager::downloadFinished(QNetworkReply *data)
{
    // A reply that is no longer the running download (failed or aborted) is
    // not a package.
    if (!m_downloadActive || !data || data != m_reply)
        return;
    const QString packageName = m_updater ? m_updater->getPackageName() : QString();
    // No package to install: the reply goes, and the user may try again.
    if (packageName.isEmpty()) {
        qCDebug(qxCategory).noquote() << "packageName=" << packageName;
        abandonPackage(UpdateDownloadFailure::NoPackage);
        return;
    }
    // An empty package arrives without any data notice.
    UpdateDownloadFailure failure = UpdateDownloadFailure::NotSaved;
    if (!storePackageBytes(data, &failure) || (!m_package && !openPackageFile(packageName))) {
        abandonPackage(failure);
        return;
    }
    // A short package would only fail inside the installer.
    if (!m_package->commit()) {
        qCDebug(qxCategory).noquote() << "cannot write"
                                      << OutsideText::forLog(clsVellLogScrubber::FilterOutSecurityInfo(packageName))
                                      << m_package->errorString();
        abandonPackage(UpdateDownloadFailure::NotSaved);
        return;
    }
    m_package.reset();
    data->deleteLater();
    m_reply = nullptr;
    if (m_view)
        m_view->setReadyForInstall();
    if (m_updater)
        m_updater->run();
}
