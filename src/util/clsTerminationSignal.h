#pragma once

#include <QObject>

class QSocketNotifier;

// The session's request to end the application: SIGTERM, which a logout or
// a shutdown sends to every program of the session. Without a handler the
// signal ends the process where it stands, with no class request sent, no
// thread stopped and nothing written out; with this one the GUI thread is
// told and the application ends as File → Quit ends it.
//
// The handler itself only writes a byte to a socket pair (all a signal
// handler may safely do, whichever thread the signal lands on); a notifier
// on the GUI thread reads it and emits requested(). The handler then gives
// the signal its default action back, so a second SIGTERM ends a quit that
// hangs. One instance at a time.
class clsTerminationSignal : public QObject
{
    Q_OBJECT

public:
    explicit clsTerminationSignal(QObject *parent = nullptr);
    // Gives SIGTERM its default action back.
    ~clsTerminationSignal() override;

    // False when the handler could not be installed (the signal then keeps
    // its default action).
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    // GUI thread: a SIGTERM came.
    void requested();

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
