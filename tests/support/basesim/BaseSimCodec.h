#pragma once
// Byte encodings the simulated base uses on the wire: remote ids, the
// first-generation numeric and alphanumeric answer fields and its welcome
// alphabet. The inverse of what the station driver decodes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace basesim {

// A clicker remote: three id bytes; the check byte is their XOR.
struct RemoteId
{
    uint8_t b0 = 0, b1 = 0, b2 = 0;

    constexpr RemoteId() = default;
    constexpr RemoteId(uint8_t i0, uint8_t i1, uint8_t i2)
        : b0(i0)
        , b1(i1)
        , b2(i2)
    {
    }

    constexpr uint8_t check() const { return uint8_t(b0 ^ b1 ^ b2); }
    // As a station event's remote_id carries it: the first byte lowest.
    constexpr uint32_t eventValue() const
    {
        return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(check()) << 24;
    }
    // The 8 upper-case hex digits the rest of the system writes (e.g. "01020300").
    std::string hex() const;
    // Six or eight hex digits (eight: the check byte must be right).
    static std::optional<RemoteId> fromHex(const std::string &text);

    friend constexpr bool operator==(const RemoteId &a, const RemoteId &b)
    {
        return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2;
    }
    friend constexpr bool operator!=(const RemoteId &a, const RemoteId &b) { return !(a == b); }
};

// First-generation numeric answer: four digit bytes and the decimal-point
// byte. Characters: digits, blank, 'E', '-', '^', at most 8 of them, and one
// '.' after the first to seventh. Nothing when the text cannot be keyed.
std::optional<std::vector<uint8_t>> encodeGen1Numeric(const std::string &text);

// First-generation alphanumeric answer: one byte per character, a '.' joined
// to the character after it; upper-case letters, digits, blank and "+-=_^".
// Nothing when the text cannot be keyed. The caller pads with 0x00.
std::optional<std::vector<uint8_t>> encodeGen1Alnum(const std::string &text);

// The first-generation welcome alphabet; a code is 0x80 + the index.
extern const char kGen1WelcomeAlphabet[];
// The text of eight welcome codes; nothing when a code is outside it.
std::optional<std::string> decodeGen1Welcome(const uint8_t *codes, size_t count);

// "01 02 AA" style dump for messages.
std::string hexBytes(const std::vector<uint8_t> &bytes);

} // namespace basesim
