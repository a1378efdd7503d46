/*
 * Runs SimpleCrypt and the functions in ref on the same values and compares them in both
 * directions: what one side writes the other must read, and with the same random byte the output
 * must match byte for byte. The format is a version byte 3, a flags byte, then a chained block of
 * random byte, integrity bytes and payload. ModeCases and Keys supply the combinations for both
 * directions. The failure tests compare the empty result, lastError() and the logged warnings
 * together. The SimpleCryptReference tests exercise ref alone, so a failure there points at the
 * reference and not at SimpleCrypt.
 */
#include "config/SimpleCrypt.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A second, independent implementation of the cipher format in plain C++:
// bytes are std::string, compression is zlib directly, the digest is OpenSSL's
// and the checksum is computed here.
namespace ref {

using Bytes = std::string;

// Selects what stands between the random byte and the payload: nothing, a two-byte checksum or a
// twenty-byte SHA-1 digest.
enum Integrity { None, Checksum, Hash };

// Bitwise CRC in its reflected form: each byte enters at the low end and bits leave by a right
// shift, so the polynomial 0x1021 appears bit-reversed as 0x8408. The register starts at all ones
// and is complemented at the end, so empty input gives 0.
uint16_t crcX25(const Bytes &data)
{
    uint16_t crc = 0xFFFF;
    for (unsigned char b : data) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0x8408) : uint16_t(crc >> 1);
    }
    // The complement is computed as an int, so the cast is needed to drop the set upper bits.
    return uint16_t(~crc);
}

// Returns the twenty raw digest bytes, not hex text, because they go into the block as they are.
Bytes sha1(const Bytes &data)
{
    unsigned char md[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(data.data()), data.size(), md);
    return Bytes(reinterpret_cast<const char *>(md), SHA_DIGEST_LENGTH);
}

// Writes the plain length as four bytes, high byte first, followed by a zlib stream, which is the
// layout of qCompress(). Level 9 matters: another level may still inflate correctly yet produce
// different bytes, and the byte-for-byte comparison would fail.
Bytes lengthPrefixedDeflate(const Bytes &plain)
{
    // The worst-case size serves as the buffer size going in; compress2() then overwrites it with
    // the real stream length, which the final resize uses.
    uLongf size = compressBound(uLong(plain.size()));
    Bytes out(4 + size, '\0');
    const uint32_t n = uint32_t(plain.size());
    out[0] = char(n >> 24);
    out[1] = char(n >> 16);
    out[2] = char(n >> 8);
    out[3] = char(n);
    compress2(reinterpret_cast<Bytef *>(&out[4]), &size, reinterpret_cast<const Bytef *>(plain.data()),
              uLong(plain.size()), 9);
    out.resize(4 + size);
    return out;
}

// Undoes lengthPrefixedDeflate(). The stored length sizes the output buffer, so a prefix smaller
// than the real text makes uncompress() fail, and the caller gets nullopt just as for a damaged
// stream.
std::optional<Bytes> inflateLengthPrefixed(const Bytes &data)
{
    if (data.size() < 4)
        return std::nullopt;
    const uint32_t n = (uint32_t(uint8_t(data[0])) << 24) | (uint32_t(uint8_t(data[1])) << 16)
                       | (uint32_t(uint8_t(data[2])) << 8) | uint32_t(uint8_t(data[3]));
    Bytes out(n, '\0');
    uLongf size = n;
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data() + 4),
                   uLong(data.size() - 4))
        != Z_OK)
        return std::nullopt;
    // A prefix larger than the real text still inflates; cutting to the size zlib reports removes
    // the unused zero bytes.
    out.resize(size);
    return out;
}

// Splits the key low byte first by shifting, so the result does not depend on the machine's byte
// order: 0x0123456789ABCDEF gives EF, CD, AB and so on up to 01.
Bytes keyBytes(uint64_t key)
{
    Bytes k(8, '\0');
    for (int i = 0; i < 8; ++i)
        k[i] = char((key >> (8 * i)) & 0xFF);
    return k;
}

// Builds a cipher text in the order the format demands: compress, compute the check over the
// compressed bytes, put the random byte in front, then chain. The caller supplies the random byte
// and decides on compression, so the result is fully determined by the arguments.
Bytes encrypt(uint64_t key, const Bytes &plain, bool compress, Integrity integrity, uint8_t randomByte)
{
    uint8_t flags = 0;
    Bytes payload = plain;
    if (compress) {
        payload = lengthPrefixedDeflate(plain);
        flags |= 0x01;
    }
    Bytes check;
    if (integrity == Checksum) {
        const uint16_t crc = crcX25(payload);
        // The checksum is stored high byte first: 0x906E becomes 90 6E.
        check = {char(crc >> 8), char(crc & 0xFF)};
        flags |= 0x02;
    } else if (integrity == Hash) {
        check = sha1(payload);
        flags |= 0x04;
    }
    // The random byte leads the block so that chaining carries it into all later bytes; placed at
    // the end it would leave equal texts with equal beginnings.
    Bytes block = Bytes(1, char(randomByte)) + check + payload;
    const Bytes k = keyBytes(key);
    char last = 0;
    for (size_t i = 0; i < block.size(); ++i) {
        // Each byte is mixed with its key byte and the cipher byte before it. With key 0, random
        // byte 0x5A, no check and the text "a" (0x61), the block is 5A, then 61 ^ 5A = 3B, and the
        // whole result is 03 00 5A 3B.
        block[i] = char(block[i] ^ k[i % 8] ^ last);
        last = block[i];
    }
    return Bytes{char(3), char(flags)} + block;
}

// Besides the plain text it keeps the random byte, which the tests need for encrypting again with
// the same start and for comparing with the generator.
struct Opened
{
    uint8_t flags = 0;
    uint8_t randomByte = 0;
    Bytes plain;
};

// Takes the steps of encrypt() back in reverse order: unchain, drop the random byte, verify and
// strip the check, inflate. Any step that fails gives nullopt, so an empty plain text in a
// returned value is a real empty value.
std::optional<Opened> decrypt(uint64_t key, const Bytes &cipher)
{
    // Version, flags and random byte are the least a cipher text can hold; the size test also
    // makes reading block[0] below valid.
    if (cipher.size() < 3 || cipher[0] != 3)
        return std::nullopt;
    Opened o;
    o.flags = uint8_t(cipher[1]);
    Bytes block = cipher.substr(2);
    const Bytes k = keyBytes(key);
    char last = 0;
    for (size_t i = 0; i < block.size(); ++i) {
        // The cipher byte is saved before it is overwritten in place, because the next position is
        // unchained with it and not with the decoded byte.
        const char c = block[i];
        block[i] = char(c ^ k[i % 8] ^ last);
        last = c;
    }
    o.randomByte = uint8_t(block[0]);
    Bytes rest = block.substr(1);
    if (o.flags & 0x02) {
        if (rest.size() < 2)
            return std::nullopt;
        const uint16_t stored = uint16_t((uint8_t(rest[0]) << 8) | uint8_t(rest[1]));
        rest = rest.substr(2);
        if (crcX25(rest) != stored)
            return std::nullopt;
    } else if (o.flags & 0x04) {
        // The size is tested first because substr(20) throws on a shorter string.
        if (rest.size() < 20 || sha1(rest.substr(20)) != rest.substr(0, 20))
            return std::nullopt;
        rest = rest.substr(20);
    }
    if (o.flags & 0x01) {
        auto inflated = inflateLengthPrefixed(rest);
        if (!inflated)
            return std::nullopt;
        rest = *inflated;
    }
    o.plain = rest;
    return o;
}

// Three bytes become four characters, rounded up, and EVP_EncodeBlock() also writes a terminating
// zero, hence the extra byte: 5 input bytes need 8 characters and a buffer of 9. The returned
// count leaves the zero out.
std::string base64(const Bytes &data)
{
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(data.data()), int(data.size()));
    out.resize(size_t(n));
    return out;
}

// EVP_DecodeBlock() counts padding as decoded zero bytes, so one byte is taken off for each
// trailing equals sign: aGVsbG8= decodes to 6 bytes and is cut to the 5 of hello. Text it cannot
// decode, such as a length that is not a multiple of four, gives an empty result.
Bytes unbase64(const std::string &text)
{
    Bytes out(3 * (text.size() / 4) + 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(text.data()), int(text.size()));
    if (n < 0)
        return Bytes();
    size_t size = size_t(n);
    if (!text.empty() && text.back() == '=')
        --size;
    if (text.size() > 1 && text[text.size() - 2] == '=')
        --size;
    out.resize(size);
    return out;
}

} // namespace ref

// Both conversions pass the length explicitly, since cipher bytes may be zero and a C-string
// conversion would stop at the first one.
QByteArray qb(const ref::Bytes &b)
{
    return QByteArray(b.data(), qsizetype(b.size()));
}
ref::Bytes rb(const QByteArray &b)
{
    return ref::Bytes(b.constData(), size_t(b.size()));
}

// 60 repeats of 20 characters, 1200 in all, which compress well enough for the automatic mode to
// choose compression. It has to stay above ModeCases, which copies it during static
// initialisation: objects in one file are initialised in the order they are defined.
const std::string LongRepetitive = [] {
    std::string s;
    for (int i = 0; i < 60; ++i)
        s += "answer A; answer B; ";
    return s;
}();

struct ModeCase
{
    const char *name;
    std::string plain;
    SimpleCrypt::CompressionMode compression;
    SimpleCrypt::IntegrityProtectionMode integrity;
    // Bit 1 means compressed, 2 checksum, 4 digest, so 0x05 is a compressed value with a digest.
    // The tests also take from bit 1 whether the reference side has to compress.
    uint8_t expectedFlags;
};

// The UTF-8 literal is split before its letter e because a hex escape takes in all hex digits that
// follow; in one piece, \x9f and e would be read as a single number.
const ModeCase ModeCases[] = {
    {"short_default", "hello", SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionChecksum, 0x02},
    {"empty_default", "", SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionChecksum, 0x02},
    {"utf8_default",
     "Gr\xc3\xbc\xc3\x9f"
     "e \xe2\x9c\x93",
     SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionChecksum, 0x02},
    // Compresses to exactly its own length: not shorter, so it stays plain.
    {"equal_size_default", "abababababababab", SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionChecksum, 0x02},
    {"long_default", LongRepetitive, SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionChecksum, 0x03},
    {"short_hash", "token-123", SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionHash, 0x04},
    {"long_hash", LongRepetitive, SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionHash, 0x05},
    {"short_none", "token-123", SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionNone, 0x00},
    // The 3-byte form: version, flags 0, the chained random byte.
    {"empty_none", "", SimpleCrypt::CompressionAuto, SimpleCrypt::ProtectionNone, 0x00},
    {"short_always", "ab", SimpleCrypt::CompressionAlways, SimpleCrypt::ProtectionChecksum, 0x03},
    {"long_never", LongRepetitive, SimpleCrypt::CompressionNever, SimpleCrypt::ProtectionChecksum, 0x02},
    {"long_always_none", LongRepetitive, SimpleCrypt::CompressionAlways, SimpleCrypt::ProtectionNone, 0x01},
};

// Covers no bits set, mixed bytes, all bits set, and 4294967295, which fills only the four low key
// bytes and leaves the upper four at zero.
const uint64_t Keys[] = {0ULL, 0x0123456789ABCDEFULL, 0xFFFFFFFFFFFFFFFFULL, 4294967295ULL};

ref::Integrity refIntegrity(SimpleCrypt::IntegrityProtectionMode m)
{
    switch (m) {
    case SimpleCrypt::ProtectionChecksum:
        return ref::Checksum;
    case SimpleCrypt::ProtectionHash:
        return ref::Hash;
    case SimpleCrypt::ProtectionNone:
        break;
    }
    return ref::None;
}

} // namespace

TEST(SimpleCryptReference, ChecksumIsCrc16X25)
{
    // The published check value of CRC-16/X-25.
    EXPECT_EQ(ref::crcX25("123456789"), 0x906E);
}

// Every byte but the random one is fixed by the format: re-encrypting with the
// independent side and the same random byte must give the very same bytes.
TEST(SimpleCrypt, EncryptsByteExactlyAsTheFormat)
{
    for (const ModeCase &c : ModeCases) {
        for (uint64_t key : Keys) {
            SCOPED_TRACE(testing::Message() << c.name << " key=" << std::hex << key);
            SimpleCrypt crypt(static_cast<unsigned long long>(key));
            crypt.setCompressionMode(c.compression);
            crypt.setIntegrityProtectionMode(c.integrity);

            const QByteArray cipher = crypt.encryptToByteArray(qb(c.plain));
            EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoError);
            // Stops the test before at(1) and the reference side read a cipher text that is too
            // short.
            ASSERT_GE(cipher.size(), 3);
            EXPECT_EQ(uint8_t(cipher.at(1)), c.expectedFlags);

            const auto opened = ref::decrypt(key, rb(cipher));
            ASSERT_TRUE(opened.has_value());
            EXPECT_EQ(opened->plain, c.plain);
            // Compression follows the expected flags and not the mode, because the automatic mode
            // decides by the outcome: hello with 0x02 stays plain here, the long text with 0x03 is
            // compressed.
            const ref::Bytes again =
                ref::encrypt(key, c.plain, c.expectedFlags & 0x01, refIntegrity(c.integrity), opened->randomByte);
            EXPECT_EQ(rb(cipher), again);
        }
    }
}

TEST(SimpleCrypt, DecryptsWhatTheIndependentSideWrites)
{
    const uint8_t randomBytes[] = {0x00, 0x5A, 0xFF};
    for (const ModeCase &c : ModeCases) {
        for (uint64_t key : Keys) {
            for (uint8_t r : randomBytes) {
                SCOPED_TRACE(testing::Message() << c.name << " key=" << std::hex << key << " r=" << int(r));
                const ref::Bytes cipher =
                    ref::encrypt(key, c.plain, c.expectedFlags & 0x01, refIntegrity(c.integrity), r);
                // No modes are set on this object although the inputs differ in compression and
                // integrity, so reading has to follow the flags byte in the data.
                SimpleCrypt crypt(static_cast<unsigned long long>(key));
                EXPECT_EQ(rb(crypt.decryptToByteArray(qb(cipher))), c.plain);
                EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoError);
            }
        }
    }
}

TEST(SimpleCryptReference, EmptyValueWithoutIntegrityIsTheThreeByteForm)
{
    EXPECT_EQ(ref::encrypt(0x0123456789ABCDEFULL, "", false, ref::None, 0x5A).size(), 3u);
}

// With both flags set the checksum is the one checked; the digest flag is then
// ignored, so a block holding a digest fails and one holding a checksum passes.
TEST(SimpleCrypt, ChecksumFlagIsTestedBeforeTheHashFlag)
{
    const uint64_t key = 0x0F0E0D0C0B0A0908ULL;
    const struct
    {
        const char *name;
        ref::Integrity written;
        bool compress;
        // A digest block read as a checksum block fails: the first two digest bytes are taken for
        // the checksum of the other eighteen plus the payload.
        bool readable;
    } cases[] = {
        {"checksum_block", ref::Checksum, false, true},
        {"checksum_block_compressed", ref::Checksum, true, true},
        {"hash_block", ref::Hash, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string plain = c.compress ? LongRepetitive : "secret-key-value";
        ref::Bytes cipher = ref::encrypt(key, plain, c.compress, c.written, 0x3C);
        cipher[1] = char(cipher[1] | 0x06); // the flags byte is not chained
        SimpleCrypt crypt(static_cast<unsigned long long>(key));
        const QByteArray plainOut = crypt.decryptToByteArray(qb(cipher));
        EXPECT_EQ(rb(plainOut), c.readable ? plain : std::string());
        EXPECT_EQ(crypt.lastError(), c.readable ? SimpleCrypt::ErrorNoError : SimpleCrypt::ErrorIntegrityFailed);
    }
}

// Four length bytes and a twelve-byte stream make 16, the length of the text itself. The
// equal_size_default case rests on this tie; if zlib packed the text differently, that case would
// no longer test it.
TEST(SimpleCryptReference, EqualSizeCaseCompressesToItsOwnLength)
{
    EXPECT_EQ(ref::lengthPrefixedDeflate("abababababababab").size(), 16u);
}

TEST(SimpleCrypt, DefaultModesAddFiveBytesToAnIncompressibleValue)
{
    SimpleCrypt crypt(0x1122334455667788ULL);
    for (const QString &value : {QStringLiteral("x"), QStringLiteral("eyJhbGciOiJIUzI1NiJ9.tok"), QString()}) {
        const QByteArray cipher = crypt.encryptToByteArray(value);
        // The five bytes are version, flags, random byte and two checksum bytes, so x takes 6 and
        // the null string 5.
        EXPECT_EQ(cipher.size(), value.toUtf8().size() + 5) << value.toStdString();
        EXPECT_EQ(cipher.at(0), char(3));
        EXPECT_EQ(cipher.at(1), char(0x02));
    }
}

TEST(SimpleCrypt, TextFormIsBase64OfTheByteFormBothWays)
{
    const unsigned long long key = 0x0F1E2D3C4B5A6978ULL;
    SimpleCrypt crypt(key);
    const QStringList values = {QStringLiteral("s3cr3t/k+y="), QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
                                QString::fromStdString(LongRepetitive)};
    for (const QString &value : values) {
        SCOPED_TRACE(value.left(20).toStdString());
        const QString text = crypt.encryptToString(value);
        const auto opened = ref::decrypt(key, ref::unbase64(text.toStdString()));
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(opened->plain, value.toStdString());

        // The reference text is written uncompressed even for the long value, so reading must
        // accept a form that the automatic mode would not have written.
        const std::string refText = ref::base64(ref::encrypt(key, value.toStdString(), false, ref::Checksum, 0x42));
        EXPECT_EQ(crypt.decryptToString(QString::fromStdString(refText)), value);
        EXPECT_EQ(crypt.decryptToByteArray(QString::fromStdString(refText)), value.toUtf8());
        // Characters outside the alphabet are skipped when reading.
        QString wrapped = QString::fromStdString(refText);
        wrapped.insert(4, QStringLiteral("\n "));
        EXPECT_EQ(crypt.decryptToString(wrapped), value);
    }
}

TEST(SimpleCrypt, WrongKeyFailsTheIntegrityCheck)
{
    struct Case
    {
        uint64_t encryptKey;
        uint64_t decryptKey;
        ref::Integrity integrity;
        bool compress;
    };
    const Case cases[] = {
        {0x1111111111111111ULL, 0x1111111111111112ULL, ref::Checksum, false},
        {0ULL, 4294967295ULL, ref::Checksum, false},
        {0xDEADBEEFULL, 0ULL, ref::Checksum, true},
        {0xDEADBEEFULL, 0xDEADBEEF00000000ULL, ref::Hash, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.encryptKey << " -> " << c.decryptKey);
        // A key difference shows only where its byte is used, since chaining runs on cipher bytes.
        // The first two keys differ in byte 0 alone, so positions 0, 8 and 16 decode differently.
        // Position 0 is the random byte, which no check covers; the 18 characters here make a
        // 21-byte block and bring positions 8 and 16 into the payload. A text too short to reach
        // position 8 would pass.
        const std::string plain = c.compress ? LongRepetitive : "access-token-value";
        const ref::Bytes cipher = ref::encrypt(c.encryptKey, plain, c.compress, c.integrity, 0x17);
        SimpleCrypt crypt(static_cast<unsigned long long>(c.decryptKey));
        LogCapture warnings(LogCapture::Warnings);
        EXPECT_TRUE(crypt.decryptToByteArray(qb(cipher)).isEmpty());
        EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorIntegrityFailed);
        // A failed integrity check is reported through lastError() alone, without a log line.
        EXPECT_TRUE(warnings.lines().isEmpty());
    }
}

TEST(SimpleCrypt, DecryptFailuresSetTheErrorAndWarning)
{
    const QByteArray notVersion3 = QByteArray("\x07\x02\x00\x00\x00", 5);
    struct Case
    {
        const char *name;
        QByteArray input;
        bool keySet;
        // The compressed_garbage row has no integrity bytes, yet a stream that does not inflate is
        // expected to give ErrorIntegrityFailed as well.
        SimpleCrypt::Error expectedError;
        QStringList expectedWarnings;
    };
    const QString badVersion = QStringLiteral("Invalid version or not a cyphertext.");
    // Every case starts from "unknown version" so an untouched error shows.
    const Case cases[] = {
        {"no_key", QByteArray("\x03\x00\x00", 3), false, SimpleCrypt::ErrorNoKeySet, {QStringLiteral("No key set.")}},
        {"empty", QByteArray(), true, SimpleCrypt::ErrorUnknownVersion, {}},
        {"one_byte", QByteArray("\x03", 1), true, SimpleCrypt::ErrorUnknownVersion, {}},
        {"two_bytes", QByteArray("\x03\x02", 2), true, SimpleCrypt::ErrorUnknownVersion, {}},
        {"three_bytes_no_flags", QByteArray("\x03\x00\x9c", 3), true, SimpleCrypt::ErrorNoError, {}},
        {"version_2", QByteArray("\x02\x02\x10\x20\x30", 5), true, SimpleCrypt::ErrorUnknownVersion, {badVersion}},
        {"plain_text", QByteArray("hello"), true, SimpleCrypt::ErrorUnknownVersion, {badVersion}},
        {"checksum_cut_short", QByteArray("\x03\x02\x11\x22", 4), true, SimpleCrypt::ErrorIntegrityFailed, {}},
        {"hash_cut_short", QByteArray("\x03\x04\x11\x22\x33\x44\x55", 7), true, SimpleCrypt::ErrorIntegrityFailed, {}},
        {"compressed_garbage",
         QByteArray("\x03\x01\x00\x00\x00\x00\x05\xff\xff", 9),
         true,
         SimpleCrypt::ErrorIntegrityFailed,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto crypt = c.keySet ? std::make_unique<SimpleCrypt>(0x55AA55AA55AA55AAULL) : std::make_unique<SimpleCrypt>();
        if (c.keySet) {
            // This capture ends with the block, before the next one starts, so the warning raised
            // while preparing the error state stays out of the lines compared below.
            LogCapture setup(LogCapture::Warnings);
            crypt->decryptToByteArray(notVersion3);
            ASSERT_EQ(crypt->lastError(), SimpleCrypt::ErrorUnknownVersion);
        }
        LogCapture warnings(LogCapture::Warnings);
        // The result is empty even for three_bytes_no_flags, which is a valid empty value;
        // lastError() is what separates it from the failures.
        EXPECT_TRUE(crypt->decryptToByteArray(c.input).isEmpty());
        EXPECT_EQ(crypt->lastError(), c.expectedError);
        EXPECT_EQ(warnings.lines(), c.expectedWarnings);
    }
}

TEST(SimpleCrypt, WithoutAKeyNothingIsEncrypted)
{
    SimpleCrypt crypt;
    LogCapture warnings(LogCapture::Warnings);
    EXPECT_TRUE(crypt.encryptToByteArray(QByteArray("value")).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoKeySet);
    EXPECT_TRUE(crypt.encryptToString(QStringLiteral("value")).isEmpty());
    // One line for each of the two refused calls: the text form reports the missing key as the
    // byte form does.
    EXPECT_EQ(warnings.lines(), QStringList({QStringLiteral("No key set."), QStringLiteral("No key set.")}));

    // Key 0 is a key: it still splits into eight (zero) bytes.
    crypt.setKey(0);
    const QString text = crypt.encryptToString(QStringLiteral("value"));
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoError);
    EXPECT_EQ(crypt.decryptToString(text), QStringLiteral("value"));
    const auto opened = ref::decrypt(0, ref::unbase64(text.toStdString()));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->plain, "value");
}

// The random first bytes follow a generator seeded with the low 16 bits of the
// millisecond clock at construction; several consecutive bytes pin the seed.
TEST(SimpleCrypt, RandomBytesComeFromTheClockSeededGenerator)
{
    // The two clock readings enclose the constructor, so the millisecond it used as seed lies
    // between them and the loop below can try each candidate.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    SimpleCrypt crypt(0xA5A5A5A5A5A5A5A5ULL);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    std::vector<uint8_t> randomBytes;
    // One byte would match an unrelated seed once in 256 tries; four in a row make a chance match
    // about one in four billion.
    for (int i = 0; i < 4; ++i) {
        const auto opened = ref::decrypt(0xA5A5A5A5A5A5A5A5ULL, rb(crypt.encryptToByteArray(QByteArray("v"))));
        ASSERT_TRUE(opened.has_value());
        randomBytes.push_back(opened->randomByte);
    }
    bool matched = false;
    for (qint64 t = before; t <= after && !matched; ++t) {
        QRandomGenerator gen(quint32(t & 0xFFFF));
        std::vector<uint8_t> expected;
        // Each encryption is expected to draw exactly one number and keep its low byte, so the
        // order of draws has to match too.
        for (int i = 0; i < 4; ++i)
            expected.push_back(uint8_t(gen.generate() & 0xFF));
        matched = expected == randomBytes;
    }
    EXPECT_TRUE(matched);
}
