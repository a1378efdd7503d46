#pragma once
// Mac in name only: the one updater of this Linux build (tar unpacks, folders are renamed, the desktop trash).
// The installer of this system: the steps of the base installer that touch
// the application bundle (unpacking the package, moving the running bundle
// aside, moving the new one in, starting it) and the move to the trash.

#include "checkforupdate/IUpdater.h"

#include <QString>
#include <QtGlobal>

class QProcess;

class UpdaterMac : public IUpdater
{
    Q_OBJECT
public:
    // Longest wait for tar to start.
    static constexpr int TAR_START_TIMEOUT_MS = 30000;
    // Longest wait for tar to unpack the package (13 min 20 s).
    static constexpr int TAR_FINISH_TIMEOUT_MS = 800000;

    // Most the package may unpack to, declared or written: several times an
    // application bundle (a few hundred megabytes), far below a disk a
    // decompression bomb would fill.
    static constexpr qint64 UNPACKED_SIZE_CAP_BYTES = 2LL * 1024 * 1024 * 1024;
    // How often the unpacked folder is measured while tar runs.
    static constexpr int UNPACKED_SIZE_CHECK_INTERVAL_MS = 250;

    UpdaterMac(ActionList *actionList, QuorixVariables *variables);

    bool moveToTrash(QString path) override;
    bool unzip() override;
    bool renameOld_quorix() override;
    bool rollback_renameOld_quorix() override;
    bool renameNew_quorix() override;
    bool rollback_renameNew_quorix() override;
    bool launchNewInstance() override;
    using IUpdater::unzip;

    // Moves a file, or a folder entry by entry, to the target path.
    static bool renameRecursively(QString srcFilePath, QString tgtFilePath);

    void setTarStartTimeoutMs(int ms) { m_tarStartTimeoutMs = ms; }
    void setTarFinishTimeoutMs(int ms) { m_tarFinishTimeoutMs = ms; }
    void setUnpackedSizeCapBytes(qint64 bytes) { m_unpackedSizeCapBytes = bytes; }
    void setUnpackedSizeCheckIntervalMs(int ms) { m_unpackedSizeCheckIntervalMs = ms; }

private:
    // Unpacking check: the new bundle is signed as a whole, and by
    // the key the running bundle carries.
    bool checkNewBundleSignature();
    // The signed bundle declares a version no older than the running one.
    bool checkNewBundleVersion();
    // The package's entries declare no more than the cap.
    bool declaredSizeWithinCap(const QString &unzipCmd);
    // Waits for tar to end, measuring what it wrote meanwhile; false when it
    // outlasted its time or wrote past the cap (then it is stopped).
    bool waitForTarWithinCap(QProcess &tar, const QString &unzipCmd);
    bool writtenSizeWithinCap(const QString &unzipCmd, const QString &afterwards);
    static bool macMoveBundle(const QString &step, const QString &source, const QString &target);

    QString m_bundleName;
    int m_tarStartTimeoutMs = TAR_START_TIMEOUT_MS;
    int m_tarFinishTimeoutMs = TAR_FINISH_TIMEOUT_MS;
    qint64 m_unpackedSizeCapBytes = UNPACKED_SIZE_CAP_BYTES;
    int m_unpackedSizeCheckIntervalMs = UNPACKED_SIZE_CHECK_INTERVAL_MS;
};
