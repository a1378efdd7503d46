#pragma once
// The instructor's web-login access token as the GUI thread last published
// it (MainWindow, after each change of m_webLoginAccessToken). The threads
// that send it as a bearer read it here at each request: the live channel,
// the clicker uploader, the question workers and the meeting-event sender,
// so a token the page rotates reaches them all, and none of them reads the
// main window's field off its thread.
//
// Thread-safe: one snapshot for the process, under a small lock.

#include "util/clsSharedSnapshot.h"

#include <QByteArray>
#include <QString>

#include <memory>

class clsWebLoginAccessToken
{
public:
    using Snapshot = clsSharedSnapshot<QByteArray>;

    // The one snapshot; the clicker uploader follows it as it is.
    static const std::shared_ptr<Snapshot> &shared();
    // GUI thread; true when the token changed. An empty token (a page that
    // answered nothing) is not published: every sender keeps the one it has.
    static bool publish(const QString &token);
    // Any thread.
    static QString current();
    // Forgets the token: the snapshot is empty again, as before the first
    // sign-in. Tests start each case from here, so a token published in one
    // never reaches the next in the same process.
    static void clear();

    clsWebLoginAccessToken() = delete;
};
