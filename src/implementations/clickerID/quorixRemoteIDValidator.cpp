/*
 * Converts remote identifiers between padded and short text and verifies their check byte.
 */
#include "implementations/clickerID/quorixRemoteIDValidator.h"

#include "util/qxlog.h"

#include <QByteArray>

namespace {
constexpr int kClickerIdTextDigits = 8;
constexpr int kClickerIdByteCount = 4;
} // namespace

QString quorixRemoteIDValidator::normalizeClicker(QString id)
{
    id.remove(QLatin1Char('#'));
    while (id.size() < kClickerIdTextDigits)
        id.prepend(QLatin1Char('0'));
    return id;
}

QString quorixRemoteIDValidator::deNormalizeClickerID(QString id)
{
    id.remove(QLatin1Char('#'));
    // "00A1" becomes "A1", and a text of zeros alone becomes empty.
    while (id.startsWith(QLatin1Char('0')))
        id.remove(0, 1);
    return id;
}

bool quorixRemoteIDValidator::checkSum(const QString &id)
{
    const QByteArray bytes = QByteArray::fromHex(id.toLatin1());
    if (bytes.size() != kClickerIdByteCount) {
        qCDebug(qxCategory) << "data size is not correct and unexpected " << bytes.size();
        return false;
    }
    // For "0A0B0C0D", 0A ^ 0B is 01 and 01 ^ 0C is 0D, which equals the last byte.
    return (bytes.at(0) ^ bytes.at(1) ^ bytes.at(2)) == bytes.at(3);
}
