#pragma once
// Downloads the update package into the working folder and hands it to the
// installer. The package streams into a file that takes its name only once
// it is whole, and a package larger than the limit is abandoned.

#include <QDir>
#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <memory>

// Why a download ended without a package, as the offer tells the user.
enum class UpdateDownloadFailure {
    Network,   // no answer, an error status or a refused connection
    NotSaved,  // the package could not be written beside the bundle
    NoPackage, // nothing installable was offered (no https address, too large, no name)
};

class IUpdater;
class QSaveFile;
class QNetworkAccessManager;
class QuorixVariables;
class UpdaterGUI;

class UpdateDownloadManager : public QObject
{
    Q_OBJECT
public:
    // Largest package accepted; a release package is a small fraction of it.
    static constexpr qint64 MAX_PACKAGE_BYTES = Q_INT64_C(1073741824);
    // Longest a whole download may take, however steadily its bytes come.
    static constexpr int PACKAGE_DOWNLOAD_DEADLINE_MS = 60 * 60 * 1000;

    UpdateDownloadManager(IUpdater *updater, QuorixVariables *variables, QObject *parent = nullptr);
    ~UpdateDownloadManager() override;

    virtual void setTarget(const QString &target);
    virtual void setTargetDirectory(const QString &targetDirectory);
    virtual void startDownloadUpdate();
    virtual void abortDownload();
    virtual void setViewReference(UpdaterGUI *view);
    void setMaxPackageBytes(qint64 bytes) { m_maxPackageBytes = bytes; }
    void setDownloadDeadline(int ms) { m_downloadDeadlineMs = ms; }

protected slots:
    void downloadFinished(QNetworkReply *data);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void error(QNetworkReply::NetworkError networkError);

protected:
    // A download that ends without a package gives the offer's choices back
    // and says why.
    void offerRetry(UpdateDownloadFailure failure);
    // A download that failed or was refused: clean-up, then the choices back.
    void endFailedDownload(UpdateDownloadFailure failure);
    // Moves what the reply holds into the package file, opened on first use;
    // false with the reason when the package cannot be kept.
    bool storePackageBytes(QNetworkReply *reply, UpdateDownloadFailure *failure);
    bool openPackageFile(const QString &packageName);
    // Ends a download whose package cannot be kept: nothing of it stays.
    void abandonPackage(UpdateDownloadFailure failure);
    void logPackageTooLarge() const;

    QDir m_workingFolder;
    IUpdater *m_updater = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    UpdaterGUI *m_view = nullptr;
    QNetworkReply *m_reply = nullptr;
    QuorixVariables *m_variables = nullptr;
    QString m_target;
    QString m_targetDirectory;
    bool m_downloadActive = true;
    std::unique_ptr<QSaveFile> m_package;
    qint64 m_packageBytes = 0;
    qint64 m_maxPackageBytes = MAX_PACKAGE_BYTES;
    int m_downloadDeadlineMs = PACKAGE_DOWNLOAD_DEADLINE_MS;
};
