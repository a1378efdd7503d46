#pragma once
// An application hider that records each request and answers as scripted.
// It installs itself as the process's hider while it lives.

#include "platforms/IApplicationHider.h"

#include <QStringList>

class RecordingApplicationHider : public IApplicationHider
{
public:
    RecordingApplicationHider() { IApplicationHider::setInstance(this); }
    ~RecordingApplicationHider() override { IApplicationHider::setInstance(nullptr); }
    RecordingApplicationHider(const RecordingApplicationHider &) = delete;
    RecordingApplicationHider &operator=(const RecordingApplicationHider &) = delete;

    bool hideApplication(const QString &executableName) override
    {
        requests << executableName;
        return canHide;
    }

    bool canHide = true;
    QStringList requests;
};
