#pragma once
// Downloads the update package into the working folder and hands it to the
// installer.

#include <QDir>
#include <QNetworkReply>
#include <QObject>
#include <QString>

class IUpdater;
class QNetworkAccessManager;
class QuorixVariables;
class UpdaterGUI;

class UpdateDownloadManager : public QObject
{
    Q_OBJECT
public:
    UpdateDownloadManager(IUpdater *updater, QuorixVariables *variables, QObject *parent = nullptr);
    ~UpdateDownloadManager() override;

    virtual void setTarget(const QString &target);
    virtual void setTargetDirectory(const QString &targetDirectory);
    virtual void startDownloadUpdate();
    virtual void abortDownload();
    virtual void setViewReference(UpdaterGUI *view);

protected slots:
    void downloadFinished(QNetworkReply *data);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void error(QNetworkReply::NetworkError networkError);

protected:
    // A download that ends without a package gives the offer's choices back.
    void offerRetry();
    // A download that failed or was refused: clean-up, then the choices back.
    void endFailedDownload();

    QDir m_workingFolder;
    IUpdater *m_updater = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    UpdaterGUI *m_view = nullptr;
    QNetworkReply *m_reply = nullptr;
    QuorixVariables *m_variables = nullptr;
    QString m_target;
    QString m_targetDirectory;
    bool m_downloadActive = true;
};
