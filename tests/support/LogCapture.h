#pragma once
// Collects the messages logged while it lives, then puts the previous message
// handler back. Typed captures prefix each line with its level ("warning x").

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
        lines_().clear();
        form_() = form;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex());
        return lines_();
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

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &msg)
    {
        static const char *const names[] = {"debug", "warning", "critical", "fatal", "info"};
        QMutexLocker lock(&mutex());
        if (form_() == Warnings && type != QtWarningMsg)
            return;
        if (form_() == Typed)
            lines_() << QString::fromLatin1(names[type]) + QLatin1Char(' ') + msg;
        else
            lines_() << msg;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &lines_()
    {
        static QStringList l;
        return l;
    }
    static Form &form_()
    {
        static Form f = Plain;
        return f;
    }

    QtMessageHandler m_previous = nullptr;
};
