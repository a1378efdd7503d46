#pragma once
// Collects the messages logged while it lives, then puts the previous message
// handler back. Typed captures prefix each line with its level ("warning x").

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class LogCapture
{
public:
    // Plain: every message; Typed: every message with its level; Warnings:
    // only the warnings, plain.
    enum Form { Plain, Typed, Warnings };

    explicit LogCapture(Form form = Plain)
    {
        QMutexLocker lock(&mutex());
        messages().clear();
        form_() = form;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex());
        QStringList out;
        for (const Message &m : messages())
            out << m.line;
        return out;
    }
    // Forgets what was captured so far; the capture goes on.
    void clear()
    {
        QMutexLocker lock(&mutex());
        messages().clear();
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
        QMutexLocker lock(&mutex());
        for (const Message &m : messages()) {
            if (m.type == type && m.text.contains(text))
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
    };

    static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
    {
        static const char *const names[] = {"debug", "warning", "critical", "fatal", "info"};
        QMutexLocker lock(&mutex());
        if (form_() == Warnings && type != QtWarningMsg)
            return;
        const QString line = form_() == Typed ? QString::fromLatin1(names[type]) + QLatin1Char(' ') + msg : msg;
        messages() << Message{type, msg, line};
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QList<Message> &messages()
    {
        static QList<Message> l;
        return l;
    }
    static Form &form_()
    {
        static Form f = Plain;
        return f;
    }

    QtMessageHandler m_previous = nullptr;
};
