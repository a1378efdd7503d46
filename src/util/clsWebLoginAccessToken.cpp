/*
 * Wraps one process-wide snapshot that stores the token as UTF-8 bytes; publish and clear write
 * it, current reads it back as text.
 */
#include "util/clsWebLoginAccessToken.h"

const std::shared_ptr<clsWebLoginAccessToken::Snapshot> &clsWebLoginAccessToken::shared()
{
    static const std::shared_ptr<Snapshot> snapshot = std::make_shared<Snapshot>();
    return snapshot;
}

bool clsWebLoginAccessToken::publish(const QString &token)
{
    return !token.isEmpty() && shared()->publish(token.toUtf8());
}

void clsWebLoginAccessToken::clear()
{
    // Goes straight to the snapshot, since publish(token) refuses an empty token.
    shared()->publish(QByteArray());
}

QString clsWebLoginAccessToken::current()
{
    return QString::fromUtf8(shared()->read());
}
