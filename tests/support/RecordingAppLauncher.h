#pragma once
// An application launcher that records what it was asked to start and answers
// as scripted. It installs itself as the process's launcher while it lives.

#include "platforms/IAppLauncher.h"

#include <QList>
#include <QString>
#include <QStringList>

class RecordingAppLauncher : public IAppLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    RecordingAppLauncher() { IAppLauncher::setInstance(this); }
    ~RecordingAppLauncher() override { IAppLauncher::setInstance(nullptr); }
    RecordingAppLauncher(const RecordingAppLauncher &) = delete;
    RecordingAppLauncher &operator=(const RecordingAppLauncher &) = delete;

    bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) override
    {
        starts.append({program, arguments, workingFolder});
        return canStart;
    }

    bool canStart = true;
    QList<Start> starts;
};
