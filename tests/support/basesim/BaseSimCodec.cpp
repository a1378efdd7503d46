/*
 * Converts between the text a test works with and the bytes of the simulated base's wire format.
 * Two encoders turn typed answers into first-generation fields, a decoder turns welcome codes back
 * into text, and remote ids go to and from hex with their check byte. What cannot be represented
 * gives an empty optional, so no partial result gets out. No call depends on an earlier one.
 */
#include "support/basesim/BaseSimCodec.h"

#include <cstdio>

namespace basesim {

const char kGen1WelcomeAlphabet[] = " 1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-+=?_";

std::string RemoteId::hex() const
{
    // Eight digits and the terminating NUL. Id bytes 12 34 56 have check byte 70 and print as
    // "12345670".
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", b0, b1, b2, check());
    return text;
}

std::optional<RemoteId> RemoteId::fromHex(const std::string &text)
{
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    uint8_t bytes[4] = {};
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = unsigned(c - '0');
            else if (c >= 'A' && c <= 'F')
                digit = unsigned(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                digit = unsigned(c - 'a' + 10);
            else
                return std::nullopt;
            value = value * 16 + digit;
        }
        bytes[i / 2] = uint8_t(value);
    }
    const RemoteId id(bytes[0], bytes[1], bytes[2]);
    // With six digits bytes[3] stays 0 and is not compared; the id computes its own check byte.
    if (text.size() == 8 && bytes[3] != id.check())
        return std::nullopt;
    return id;
}

std::optional<std::vector<uint8_t>> encodeGen1Numeric(const std::string &text)
{
    // So a blank is 1, '0' is 2, '9' is 11 and '^' is 14, which leaves 0x0F free to mark unused
    // places.
    static const std::string kNibbleChars = " 0123456789E-^"; // nibble = index + 1
    std::vector<uint8_t> nibbles;
    int pointAfter = -1;
    for (char c : text) {
        if (c == '.') {
            if (pointAfter >= 0)
                return std::nullopt;
            // The point takes no nibble, just its position is kept. "12.5" gives nibbles 3, 4, 7
            // and a point after 2, so the field is 34 7F FF FF 2F.
            pointAfter = int(nibbles.size());
            continue;
        }
        const size_t at = kNibbleChars.find(c);
        if (at == std::string::npos)
            return std::nullopt;
        nibbles.push_back(uint8_t(at + 1));
    }
    if (nibbles.empty() || nibbles.size() > 8)
        return std::nullopt;
    uint8_t pointByte;
    switch (pointAfter) {
    case -1:
        pointByte = 0x0F;
        break;
    case 1:
        pointByte = 0x4F;
        break;
    case 2:
        pointByte = 0x2F;
        break;
    case 3:
        pointByte = 0x1F;
        break;
    case 4:
        pointByte = 0x07;
        break;
    case 5:
        pointByte = 0x0B;
        break;
    case 6:
        pointByte = 0x0D;
        break;
    case 7:
        pointByte = 0x0E;
        break;
    // A point before the first character (0) or after the eighth has no code.
    default:
        return std::nullopt;
    }
    nibbles.resize(8, 0x0F);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < 8; i += 2)
        out.push_back(uint8_t(nibbles[i] << 4 | nibbles[i + 1]));
    out.push_back(pointByte);
    return out;
}

namespace {

// Symbols of the alphanumeric answers: index in the plain table (bytes below
// 0x80) and in the table that follows a '.' (bytes from 0x80).
struct Gen1AlnumSymbol
{
    char c;
    int plain;
    int point;
};
const Gen1AlnumSymbol kGen1AlnumSymbols[] = {{'+', 30, 27}, {'-', 31, 28}, {'=', 44, 29}, {'_', 45, 30}, {'^', 46, 31}};

// Index of a character in the plain table, or in the table after a '.'; -1
// when it has none there.
int gen1AlnumIndex(char c, bool afterPoint)
{
    // Letters start at 3 in the plain table and at 0 after a point; digits have the same index in
    // both.
    if (c >= 'A' && c <= 'Z')
        return afterPoint ? c - 'A' : 3 + (c - 'A');
    if (c >= '0' && c <= '9')
        return 34 + (c - '0');
    if (c == ' ')
        return afterPoint ? -1 : 1;
    for (const auto &symbol : kGen1AlnumSymbols)
        if (symbol.c == c)
            return afterPoint ? symbol.point : symbol.plain;
    return -1;
}

} // namespace

std::optional<std::vector<uint8_t>> encodeGen1Alnum(const std::string &text)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            if (i + 1 >= text.size())
                return std::nullopt;
            // The point and its character become one byte, so the character is consumed here:
            // "A.5" encodes as 03 A7. A second '.' has no index and is refused.
            const int index = gen1AlnumIndex(text[++i], true);
            if (index < 0)
                return std::nullopt;
            out.push_back(uint8_t(0x80 + index));
        } else {
            const int index = gen1AlnumIndex(text[i], false);
            if (index < 0)
                return std::nullopt;
            out.push_back(uint8_t(index));
        }
    }
    return out;
}

std::optional<std::string> decodeGen1Welcome(const uint8_t *codes, size_t count)
{
    // Leaves out the terminating NUL, which would otherwise count as a valid code.
    const size_t alphabetSize = sizeof kGen1WelcomeAlphabet - 1;
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (codes[i] < 0x80 || size_t(codes[i] - 0x80) >= alphabetSize)
            return std::nullopt;
        text += kGen1WelcomeAlphabet[codes[i] - 0x80];
    }
    return text;
}

std::string hexBytes(const std::vector<uint8_t> &bytes)
{
    std::string text;
    char part[4];
    for (uint8_t b : bytes) {
        // The separator goes before each byte but the first; with it, two digits and the NUL fill
        // `part` exactly.
        std::snprintf(part, sizeof part, text.empty() ? "%02X" : " %02X", b);
        text += part;
    }
    return text;
}

} // namespace basesim
