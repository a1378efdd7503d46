#pragma once
// Text forms of a clicker remote identifier: three identifier bytes and a
// check byte, written as eight hexadecimal digits ("#"-prefixed in the
// registration file). Stateless; safe on any thread.

#include <QString>

class quorixRemoteIDValidator
{
public:
    quorixRemoteIDValidator() {}

    // Drops every "#" and pads with leading zeros to 8 characters.
    static QString normalizeClicker(QString id);
    // Drops every "#" and every leading zero.
    static QString deNormalizeClickerID(QString id);
    // True when the text decodes to 4 bytes whose first three XOR to the fourth.
    static bool checkSum(const QString &id);
};
