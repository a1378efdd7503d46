#pragma once
// Holds back a failed reply's finish while the event loop runs on.

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QTest>

// The network thread posts a reply's error and its finish one after the
// other; on a loaded machine the GUI thread can handle the error, and what
// that queued, before the finish is posted. This makes that order certain
// for the replies whose path ends with `pathEnd`: the first event a reply
// gets once it has failed waits `holdMs` with the event loop running.
class ReplyFinishHeldBack : public QObject
{
public:
    explicit ReplyFinishHeldBack(QString pathEnd, int holdMs = 100)
        : m_pathEnd(std::move(pathEnd))
        , m_holdMs(holdMs)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ReplyFinishHeldBack() override { QCoreApplication::instance()->removeEventFilter(this); }

    // How many finishes were held back: a case that held none showed nothing.
    int held() const { return m_held; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_holding || event->type() != QEvent::MetaCall)
            return false;
        auto *reply = qobject_cast<QNetworkReply *>(watched);
        if (!reply || reply->isFinished() || reply->error() == QNetworkReply::NoError
            || !reply->url().path().endsWith(m_pathEnd))
            return false;
        ++m_held;
        m_holding = true;
        QPointer<QNetworkReply> alive(reply);
        QTest::qWait(m_holdMs);
        m_holding = false;
        // A reply deleted meanwhile gets nothing more.
        return !alive;
    }

private:
    QString m_pathEnd;
    int m_holdMs;
    int m_held = 0;
    bool m_holding = false;
};
