#pragma once
// Collects the messages logged while it lives, then puts the previous message
// handler back. Typed captures prefix each line with its level ("warning x").
// A logging thread takes no lock: it pushes its line on a lock-free list with a
// release that nothing on a logging thread acquires, so the capture orders no
// logging thread after another and the thread sanitizer still sees their races.
// Readers load the list with acquire, so they see every line logged before what
// they waited for, in the order of the pushes (each thread's own order kept).

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <vector>

class LogCapture
{
public:
    // Plain: every message; Typed: every message with its level; Warnings:
    // only the warnings, plain.
    enum Form { Plain, Typed, Warnings };

    explicit LogCapture(Form form = Plain)
    {
        clear();
        s_form.store(form, std::memory_order_relaxed);
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&s_readers);
        QStringList out;
        for (const Message *m : messages())
            out << m->line;
        return out;
    }
    // Forgets what was captured so far; the capture goes on.
    void clear()
    {
        QMutexLocker lock(&s_readers);
        Message *m = s_head.exchange(nullptr, std::memory_order_acquire);
        while (m) {
            Message *next = m->next;
            delete m;
            m = next;
        }
    }
    bool has(const char *line) const { return lines().contains(QString::fromUtf8(line)); }
    bool anyContains(const QString &text) const
    {
        const QStringList all = lines();
        for (const QString &line : all) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    // How many lines hold the text.
    int count(const QString &text) const { return int(lines().filter(text).size()); }
    // A captured message of that type holding the text, whatever the form.
    bool contains(QtMsgType type, const QString &text) const
    {
        QMutexLocker lock(&s_readers);
        for (const Message *m : messages()) {
            if (m->type == type && m->text.contains(text))
                return true;
        }
        return false;
    }

private:
    struct Message
    {
        QtMsgType type;
        QString text;
        QString line; // as the form shows it
        Message *next;
    };

    static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
    {
        static const char *const names[] = {"debug", "warning", "critical", "fatal", "info"};
        const Form form = s_form.load(std::memory_order_relaxed);
        if (form == Warnings && type != QtWarningMsg)
            return;
        // A copy of its own: were it shared with the caller's string, the
        // caller's later release of it would order this thread after a reader.
        auto *m = new Message{type, QString(msg.constData(), msg.size()), QString(), nullptr};
        m->line = form == Typed ? QString::fromLatin1(names[type]) + QLatin1Char(' ') + m->text : m->text;
        Message *head = s_head.load(std::memory_order_relaxed);
        do {
            m->next = head;
        } while (!s_head.compare_exchange_weak(head, m, std::memory_order_release, std::memory_order_relaxed));
    }
    // Oldest first; the caller holds s_readers, which keeps clear() away.
    static std::vector<const Message *> messages()
    {
        std::vector<const Message *> out;
        for (const Message *m = s_head.load(std::memory_order_acquire); m; m = m->next)
            out.push_back(m);
        std::reverse(out.begin(), out.end());
        return out;
    }

    // Pushed by every logging thread, newest first.
    static inline std::atomic<Message *> s_head{nullptr};
    static inline std::atomic<Form> s_form{Plain};
    // Only readers take it, so readers on two threads never meet a clear().
    static inline QMutex s_readers;

    QtMessageHandler m_previous = nullptr;
};
