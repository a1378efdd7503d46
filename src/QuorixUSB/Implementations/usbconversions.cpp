/*
 * Holds a flush hook that ignores its arguments and a converter for single hexadecimal digits.
 */
#include "QuorixUSB/Implementations/usbconversions.h"

#include "util/qxlog.h"

#include <cstdio>

void BufferToOut(const unsigned char *report, const std::string &label)
{
    Q_UNUSED(report);
    Q_UNUSED(label);
    std::fflush(stdout);
}

// 'C' gives 67 - 65 + 10 = 12. A result of 0 can mean either '0' or an invalid character.
unsigned char convertHexAsciiToChar(char digit)
{
    if (digit >= '0' && digit <= '9')
        return static_cast<unsigned char>(digit - '0');
    if (digit >= 'A' && digit <= 'F')
        return static_cast<unsigned char>(digit - 'A' + 10);
    if (digit >= 'a' && digit <= 'f')
        return static_cast<unsigned char>(digit - 'a' + 10);
    qCDebug(qxCategory) << "Invalid digit in convertHexAsciiToChar" << static_cast<int>(digit);
    return 0;
}
