#pragma once
// Recording stand-ins for the installer and the package downloader, as the
// offer window and the downloader see them. Both constructors change the
// process's current folder (to the folder above the bundle); a test moves it
// into a temporary folder right after constructing them.

#include "checkforupdate/IUpdater.h"
#include "checkforupdate/UpdateDownloadManager.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// Counts run() and postInstallation() and keeps the package file's bytes as
// run() found them in the current folder. Neither touches the file system
// otherwise.
class UpdateOfferRecordingUpdater : public IUpdater
{
public:
    UpdateOfferRecordingUpdater(ActionList *actions, QuorixVariables *variables)
        : IUpdater(actions, variables)
    {
    }

    bool moveToTrash(QString path) override
    {
        trashed << path;
        return false;
    }
    void run() override
    {
        ++runs;
        QFile package(QDir::current().filePath(getPackageName()));
        packageAtRun = package.open(QIODevice::ReadOnly) ? package.readAll() : QByteArray("<missing>");
    }
    void postInstallation() override { ++cleanups; }

    UpdaterGUI *registeredView() const { return view; }

    int runs = 0;
    int cleanups = 0;
    QByteArray packageAtRun;
    QStringList trashed;
};

// Records what the offer window hands over instead of downloading.
class UpdateOfferRecordingDownloader : public UpdateDownloadManager
{
public:
    UpdateOfferRecordingDownloader(IUpdater *updater, QuorixVariables *variables)
        : UpdateDownloadManager(updater, variables)
    {
    }

    void setTarget(const QString &target) override { this->target = target; }
    void setTargetDirectory(const QString &targetDirectory) override { this->targetDirectory = targetDirectory; }
    void startDownloadUpdate() override { ++starts; }

    UpdaterGUI *registeredView() const { return m_view; }

    QString target;
    QString targetDirectory;
    int starts = 0;
};

// Takes the URLs the desktop would open (QDesktopServices::setUrlHandler
// calls openUrl by name) and notes each in a shared list of events.
class UpdateOfferUrlRecorder : public QObject
{
    Q_OBJECT
public:
    explicit UpdateOfferUrlRecorder(QStringList *events)
        : m_events(events)
    {
    }

public slots:
    void openUrl(const QUrl &url) { *m_events << QStringLiteral("open ") + url.toString(); }

private:
    QStringList *m_events;
};
