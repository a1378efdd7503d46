#pragma once
// A process-info service that records the activities begun and ended. It
// installs itself as the process's service while it lives.

#include "platforms/IProcessActivity.h"

#include <QList>
#include <QString>

#include <utility>

class RecordingProcessActivity : public IProcessActivity
{
public:
    struct Begin
    {
        quint64 options;
        QString reason;
    };

    explicit RecordingProcessActivity(QString versionString = QStringLiteral("Version 14.5 (23F79)"))
        : m_versionString(std::move(versionString))
    {
        IProcessActivity::setInstance(this);
    }
    ~RecordingProcessActivity() override { IProcessActivity::setInstance(nullptr); }
    RecordingProcessActivity(const RecordingProcessActivity &) = delete;
    RecordingProcessActivity &operator=(const RecordingProcessActivity &) = delete;

    QString operatingSystemVersionString() const override { return m_versionString; }
    std::optional<Token> beginActivity(quint64 options, const QString &reason) override
    {
        begins.append({options, reason});
        if (!available)
            return std::nullopt;
        const Token token = m_nextToken++;
        held.append(token);
        return token;
    }
    void endActivity(Token token) override
    {
        ends.append(token);
        held.removeOne(token);
    }

    // false: every begin reports that no activity can be held.
    bool available = true;
    QList<Begin> begins;
    QList<Token> ends;
    // Tokens begun and not yet ended.
    QList<Token> held;

private:
    QString m_versionString;
    Token m_nextToken = 41;
};
