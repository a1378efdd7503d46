/*
 * Recognises a few fixed numeric texts, ignoring only the whitespace around them.
 */
#include "implementations/FromString.h"

#include <array>

FromString::FromString(QObject *parent)
    : QObject(parent)
{
}

bool FromString::isSpecial4DigitStringForDouble(const QString &text)
{
    static const std::array<QLatin1String, 4> kSpecialKeypadTexts = {QLatin1String("555.3"), QLatin1String("555.8"),
                                                                     QLatin1String("666.3"), QLatin1String("666.8")};
    // The match is on text, not value: " 555.3 " is accepted, while "555.30" is not.
    const QString trimmed = text.trimmed();
    for (const QLatin1String &special : kSpecialKeypadTexts) {
        if (trimmed == special)
            return true;
    }
    return false;
}
