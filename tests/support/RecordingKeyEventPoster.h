#pragma once
// A key poster that records every key event posted and installs itself as
// the process's poster while it lives. With available false it posts
// nothing and reports failure, as a desktop without key posting does.

#include "platforms/IKeyEventPoster.h"

#include <QList>
#include <utility>

class RecordingKeyEventPoster : public IKeyEventPoster
{
public:
    RecordingKeyEventPoster() { IKeyEventPoster::setSingleton(this); }
    ~RecordingKeyEventPoster() override { IKeyEventPoster::setSingleton(nullptr); }
    RecordingKeyEventPoster(const RecordingKeyEventPoster &) = delete;
    RecordingKeyEventPoster &operator=(const RecordingKeyEventPoster &) = delete;

    bool postKeyEvent(int keyCode, bool down) override
    {
        ++attempts;
        if (!available)
            return false;
        events.append({keyCode, down});
        return true;
    }

    bool available = true;
    int attempts = 0;
    // (key code, down) of every posted event, in order.
    QList<std::pair<int, bool>> events;
};
