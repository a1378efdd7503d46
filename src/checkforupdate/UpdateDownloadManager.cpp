#include "checkforupdate/UpdateDownloadManager.h"

#include "api/clsVellLogScrubber.h"
#include "checkforupdate/IUpdater.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/QuorixVariables.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QByteArray>
#include <QFile>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

UpdateDownloadManager::UpdateDownloadManager(IUpdater *updater, QuorixVariables *variables, QObject *parent)
    : QObject(parent)
    , m_updater(updater)
    , m_variables(variables)
{
    m_manager = new QNetworkAccessManager(this);
    // The package is written into the folder that holds the bundle, which
    // m_workingFolder (".") names once that folder is current.
    IMainWindow::getWorkingFolderPath();
}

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
        endFailedDownload();
        return;
    }
    QNetworkRequest request(url);
    const QString version = m_variables ? m_variables->versionString : QString();
    const QByteArray userAgent = QStringLiteral("Quorix Duruv %1").arg(version).toLocal8Bit();
    request.setRawHeader(QByteArrayLiteral("User-Agent"), userAgent);
    // Never follow a redirect from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    qCDebug(qxCategory).noquote() << "url=" << clsVellLogScrubber::FilterOutSecurityInfo(url.toString());
    qCDebug(qxCategory).noquote() << "userAgentHeaderValue=" << QString::fromLocal8Bit(userAgent);

    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { downloadFinished(reply); });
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
    endFailedDownload();
}

void UpdateDownloadManager::endFailedDownload()
{
    m_downloadActive = false;
    if (m_reply) {
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_updater)
        m_updater->postInstallation();
    offerRetry();
}

void UpdateDownloadManager::offerRetry()
{
    // The offer disabled its choices for the download; nothing will be
    // installed now, so the user gets them back to try again or leave.
    if (m_view)
        m_view->reStartUpdateProcess();
}

void UpdateDownloadManager::downloadFinished(QNetworkReply *data)
{
    // A reply that is no longer the running download (failed or aborted) is
    // not a package.
    if (!m_downloadActive || !data || data != m_reply)
        return;
    const QString packageName = m_updater ? m_updater->getPackageName() : QString();
    // The name is the last segment of the package address's path.
    const QString nameForLog = clsVellLogScrubber::FilterOutSecurityInfo(packageName);
    qCDebug(qxCategory).noquote() << "packageName=" << nameForLog;
    // No package to install: the reply goes, and the user may try again.
    const auto giveUp = [this, data] {
        data->deleteLater();
        m_reply = nullptr;
        offerRetry();
    };
    if (packageName.isEmpty()) {
        giveUp();
        return;
    }

    QFile package(m_workingFolder.filePath(packageName));
    if (!package.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCDebug(qxCategory).noquote() << "cannot create" << nameForLog << package.errorString();
        giveUp();
        return;
    }
    const QByteArray body = data->readAll();
    const bool written = package.write(body) == body.size() && package.flush();
    package.close();
    if (!written) {
        // A short package would only fail inside the installer.
        qCDebug(qxCategory).noquote() << "cannot write" << nameForLog << package.errorString();
        package.remove();
        giveUp();
        return;
    }
    data->deleteLater();
    m_reply = nullptr;
    if (m_view)
        m_view->setReadyForInstall();
    if (m_updater)
        m_updater->run();
}
