#pragma once
// The cloud's takes of the instructor's bearer tokens: each request the
// cloud took (answered other than 401) with a token is noted here by the
// roads that carry it (a class's tally fetches, a confirmed sign-in), so a
// road that was refused for a token learns when the cloud takes that very
// token again, whoever sent it. The live channel waits on it after its own
// set-up was refused for the token.
//
// Thread-safe: one record for the process, under a small lock. It keeps the
// few tokens taken last; a token not among them reads as never taken.

#include <QString>
#include <QtGlobal>

class clsBearerTokenTakes
{
public:
    // Any thread: the cloud took a request sent with token (ignored when empty).
    static void noteTaken(const QString &token);
    // Any thread: the mark of the latest take of token, growing with every
    // take of any token; 0 when it was never taken.
    static quint64 latestTake(const QString &token);

    clsBearerTokenTakes() = delete;
};
