#pragma once
// A working folder holding the running bundle, signed by a test team, with
// the installer's real bundle steps (calls recorded) working in it, and
// packages made from bundles the same team signed.

#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"

#include "support/BundleSigner.h"
#include "support/InstallerProbe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Puts PATH back when it goes.
class InstallerPathGuard
{
public:
    explicit InstallerPathGuard(const QByteArray &path)
        : m_previous(qgetenv("PATH"))
    {
        qputenv("PATH", path);
    }
    ~InstallerPathGuard() { qputenv("PATH", m_previous); }

private:
    QByteArray m_previous;
};

class InstallerMacRig
{
public:
    InstallerMacRig()
        : updater(std::make_unique<MacInstallerProbe>(&actions, &variables))
    {
        ready = workspace.enter();
        // Without its own folder the rig would work in the folder the
        // installer moved to; it does nothing there.
        if (!ready)
            return;
        W = workspace.path();
        workspace.createUpdateLog();
        exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        BundleSigner::makeBundle(W + QLatin1Char('/') + bundle, exe, "8.1.0");
        team.giveTeamKey(W + QLatin1Char('/') + bundle);
        updater->setPackageName(package);
    }

    // A bundle of version 8.2.0 signed by the team, outside the working folder.
    QString stageBundle(const QString &name)
    {
        const QString path = staging.path() + QLatin1Char('/') + name;
        BundleSigner::makeBundle(path, exe, "8.2.0");
        team.signBundle(path);
        return path;
    }
    // The package in the working folder: the staged bundle of that name.
    bool packStaged(const QString &name)
    {
        return QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-czf"), W + QLatin1Char('/') + package,
                                                         QStringLiteral("-C"), staging.path(), name})
               == 0;
    }

    const QString bundle = QStringLiteral("Quorix Duruv.app");
    const QString package = QStringLiteral("update-quorix-cloud-8.2.0-mac.tar.gz");
    InstallerWorkspace workspace;
    QuorixVariables variables;
    ActionList actions{&variables};
    std::unique_ptr<MacInstallerProbe> updater;
    BundleSigner team;
    QTemporaryDir staging;
    QString W;
    QString exe;
    bool ready = false;
};
