#pragma once
// Installer test aids: an installer whose steps and rollbacks record their
// calls and answer false where a test says so, and a temporary working folder
// that the installer's constructor cannot escape.

#include "checkforupdate/IUpdater.h"
#include "checkforupdate/UpdaterMac.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <utility>

// Records "step" / "rollback" names in call order. A name in failing answers
// false without running the real operation; every other name runs it.
template <class Base>
class InstallerProbeT : public Base
{
public:
    using Base::Base;

    QStringList calls;
    QSet<QString> failing;
    // Names that fail only on their first call.
    QSet<QString> failingOnce;
    QStringList trashed;
    bool trashAnswer = true;

    bool moveToTrash(QString path) override
    {
        trashed << path;
        return trashAnswer;
    }

    using Base::archivePath;
    using Base::currentPath;
    using Base::newVersionPath;
    using Base::oldVersionPath;

#define INSTALLER_PROBE_OP(name)                                                                                       \
    bool name() override                                                                                               \
    {                                                                                                                  \
        calls << QStringLiteral(#name);                                                                                \
        if (failing.contains(QStringLiteral(#name)) || failingOnce.remove(QStringLiteral(#name)))                      \
            return false;                                                                                              \
        return Base::name();                                                                                           \
    }
    INSTALLER_PROBE_OP(prepareFolders)
    INSTALLER_PROBE_OP(rollback_prepareFolders)
    INSTALLER_PROBE_OP(unzip)
    INSTALLER_PROBE_OP(rollback_unzip)
    INSTALLER_PROBE_OP(renameOld_Libs)
    INSTALLER_PROBE_OP(rollback_renameOld_Libs)
    INSTALLER_PROBE_OP(renameOld_quorix)
    INSTALLER_PROBE_OP(rollback_renameOld_quorix)
    INSTALLER_PROBE_OP(renameOld_ResourcesContents)
    INSTALLER_PROBE_OP(rollback_renameOld_ResourcesContents)
    INSTALLER_PROBE_OP(renameNew_Libs)
    INSTALLER_PROBE_OP(rollback_renameNew_Libs)
    INSTALLER_PROBE_OP(renameNew_quorix)
    INSTALLER_PROBE_OP(rollback_renameNew_quorix)
    INSTALLER_PROBE_OP(renameNew_ResourcesContents)
    INSTALLER_PROBE_OP(rollback_renameNew_ResourcesContents)
    INSTALLER_PROBE_OP(renameOld_mainFolderContents)
    INSTALLER_PROBE_OP(rollback_renameOld_mainFolderContents)
    INSTALLER_PROBE_OP(renameNew_mainFolderContents)
    INSTALLER_PROBE_OP(rollback_renameNew_mainFolderContents)
    INSTALLER_PROBE_OP(additionalWork)
    INSTALLER_PROBE_OP(rollback_additionalWork)
    INSTALLER_PROBE_OP(launchNewInstance)
    INSTALLER_PROBE_OP(rollback_launchNewInstance)
    INSTALLER_PROBE_OP(closeInstance)
    INSTALLER_PROBE_OP(rollback_closeInstance)
#undef INSTALLER_PROBE_OP
    using Base::unzip;
};

class InstallerProbeBase : public IUpdater
{
public:
    using IUpdater::IUpdater;
    bool moveToTrash(QString) override { return false; }
};

using InstallerProbe = InstallerProbeT<InstallerProbeBase>;
// The real bundle steps with recorded calls (moveToTrash recorded, not run).
using MacInstallerProbe = InstallerProbeT<UpdaterMac>;

// A temporary working folder. Construct it before the installer (whose
// constructor moves the process's current folder) and enter() it right after;
// the previous current folder comes back when it goes.
class InstallerWorkspace
{
public:
    InstallerWorkspace()
        : m_previous(QDir::currentPath())
    {
    }
    ~InstallerWorkspace() { QDir::setCurrent(m_previous); }
    InstallerWorkspace(const InstallerWorkspace &) = delete;
    InstallerWorkspace &operator=(const InstallerWorkspace &) = delete;

    bool enter() { return m_dir.isValid() && QDir::setCurrent(m_dir.path()); }
    QString path() const { return QDir(m_dir.path()).canonicalPath(); }
    QString filePath(const QString &name) const { return path() + QLatin1Char('/') + name; }
    bool exists(const QString &name) const
    {
        return QFile::exists(filePath(name)) || QFileInfo(filePath(name)).isSymLink();
    }

    // Creates the update log; the installer writes only to an existing one.
    void createUpdateLog() const
    {
        QFile file(filePath(QStringLiteral("logdump.txt")));
        file.open(QIODevice::WriteOnly);
    }
    // The update log's lines, without the "Debug: " prefix.
    QStringList updateLog() const
    {
        QFile file(filePath(QStringLiteral("logdump.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &line : lines) {
            if (line.startsWith(QLatin1String("Debug: ")))
                line.remove(0, 7);
        }
        return lines;
    }
    QStringList updateLogMatching(const QString &start) const
    {
        QStringList out;
        for (const QString &line : updateLog()) {
            if (line.startsWith(start))
                out << line;
        }
        return out;
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// Answers the modal dialogs the installer shows, in order: true accepts,
// false rejects; a dialog beyond the script is rejected, so no test hangs.
// Records the class of each dialog answered.
class InstallerDialogAnswerer
{
public:
    explicit InstallerDialogAnswerer(QList<bool> answers = {})
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            shown << QString::fromLatin1(dialog->metaObject()->className());
            const bool accept = !m_answers.isEmpty() && m_answers.takeFirst();
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        m_timer.start();
    }

    QStringList shown;

private:
    QList<bool> m_answers;
    QTimer m_timer;
};
