#pragma once
// Holds a thread still at a chosen point of its work: a thread that logs a
// line holding `text` waits there (after the line reached the handler
// before the gate's) until the gate opens. Once open, it holds nobody again.
// Installed after a LogCapture, destroyed before it.
//
//     LogGate gate(QStringLiteral("held before are sent again"));
//     ASSERT_TRUE(gate.waitHeld());
//     ... the uploader stands between its claim and what comes next ...
//     gate.open();

#include "support/TestWait.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>

class LogGate
{
public:
    explicit LogGate(QString text)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_text = std::move(text);
        s_open = false;
        s_held = false;
        s_previous = qInstallMessageHandler(&LogGate::handler);
    }
    ~LogGate()
    {
        open();
        qInstallMessageHandler(s_previous);
    }
    LogGate(const LogGate &) = delete;
    LogGate &operator=(const LogGate &) = delete;

    // True once a thread stands at the gate.
    bool waitHeld(std::chrono::milliseconds within = std::chrono::milliseconds(kWaitMs))
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        return s_changed.wait_for(lock, within, [] { return s_held; });
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_open = true;
        }
        s_changed.notify_all();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_previous)
            s_previous(type, context, message);
        std::unique_lock<std::mutex> lock(s_mutex);
        if (s_open || !message.contains(s_text))
            return;
        s_held = true;
        s_changed.notify_all();
        s_changed.wait(lock, [] { return s_open; });
    }

    static inline std::mutex s_mutex;
    static inline std::condition_variable s_changed;
    static inline QString s_text;
    static inline bool s_open = true;
    static inline bool s_held = false;
    static inline QtMessageHandler s_previous = nullptr;
};
