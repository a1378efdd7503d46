#include "config/SimpleCrypt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>

#include <zlib.h>

namespace {

constexpr int CompressionLevel = 9;
constexpr int ChecksumSize = 2;
constexpr int HashSize = 20;
constexpr int HeaderSize = 2; // version, flags
constexpr int SizePrefix = 4; // big-endian uncompressed length before the zlib stream
constexpr int InflateChunk = 16 * 1024;

quint16 payloadChecksum(const QByteArray &payload)
{
    return qChecksum(QByteArrayView(payload), Qt::ChecksumIso3309);
}

// Reads the compressed form qCompress writes. The length prefix comes from the
// cipher text and is not trusted for allocation: the output grows only as the
// zlib stream actually yields bytes, so a forged prefix cannot ask for
// gigabytes. A stream that is damaged or cut short fails.
bool uncompressPayload(const QByteArray &data, QByteArray &out)
{
    out.clear();
    if (data.size() < SizePrefix)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint32 expected =
        (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
    if (data.size() == SizePrefix)
        return expected == 0; // qCompress of nothing may be just the prefix

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef *>(bytes + SizePrefix);
    zs.avail_in = uInt(data.size() - SizePrefix);
    out.reserve(int(qMin<quint32>(expected, quint32(InflateChunk))));

    int rc = Z_OK;
    while (rc == Z_OK) {
        const qsizetype used = out.size();
        out.resize(used + InflateChunk);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + used);
        zs.avail_out = uInt(InflateChunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(used + (InflateChunk - qsizetype(zs.avail_out)));
    }
    // Z_BUF_ERROR here means the input ran out before the stream's end marker.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

QByteArray compressPayload(const QByteArray &plaintext)
{
    return qCompress(plaintext, CompressionLevel);
}

} // namespace

SimpleCrypt::SimpleCrypt(QWidget *parent)
    : QWidget(parent)
    , m_rand(timeSeed())
{
}

SimpleCrypt::SimpleCrypt(unsigned long long key)
    : QWidget(nullptr)
    , m_key(key)
    , m_rand(timeSeed())
{
    splitKey();
}

// One 32-bit seed word: the low 16 bits of the epoch time in milliseconds.
quint32 SimpleCrypt::timeSeed()
{
    return quint32(QDateTime::currentMSecsSinceEpoch() & 0xFFFF);
}

void SimpleCrypt::setKey(unsigned long long key)
{
    m_key = key;
    splitKey();
}

void SimpleCrypt::splitKey()
{
    m_keyParts.clear();
    m_keyParts.resize(8);
    for (int i = 0; i < 8; ++i)
        m_keyParts[i] = char((m_key >> (8 * i)) & 0xFF);
}

QByteArray SimpleCrypt::encryptToByteArray(const QString &plaintext)
{
    return encryptToByteArray(plaintext.toUtf8());
}

QString SimpleCrypt::encryptToString(const QString &plaintext)
{
    return encryptToString(plaintext.toUtf8());
}

QString SimpleCrypt::encryptToString(QByteArray plaintext)
{
    return QString::fromLatin1(encryptToByteArray(plaintext).toBase64());
}

QByteArray SimpleCrypt::buildPayload(const QByteArray &plaintext, char &flags) const
{
    switch (m_compressionMode) {
    case CompressionAuto: {
        QByteArray compressed = compressPayload(plaintext);
        if (compressed.size() < plaintext.size()) {
            flags |= CryptoFlagCompression;
            return compressed;
        }
        return plaintext;
    }
    case CompressionAlways:
        flags |= CryptoFlagCompression;
        return compressPayload(plaintext);
    case CompressionNever:
        break;
    }
    return plaintext;
}

QByteArray SimpleCrypt::integrityField(const QByteArray &payload, char &flags) const
{
    switch (m_protectionMode) {
    case ProtectionChecksum: {
        const quint16 sum = payloadChecksum(payload);
        flags |= CryptoFlagChecksum;
        QByteArray field;
        field.append(char(sum >> 8)).append(char(sum & 0xFF));
        return field;
    }
    case ProtectionHash:
        flags |= CryptoFlagHash;
        return QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
    case ProtectionNone:
        break;
    }
    return QByteArray();
}

void SimpleCrypt::chain(QByteArray &block) const
{
    char last = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        block[i] = char(block.at(i) ^ m_keyParts.at(i % 8) ^ last);
        last = block.at(i);
    }
}

void SimpleCrypt::unchain(QByteArray &block) const
{
    char last = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        const char current = block.at(i);
        block[i] = char(current ^ m_keyParts.at(i % 8) ^ last);
        last = current;
    }
}

QByteArray SimpleCrypt::encryptToByteArray(QByteArray plaintext)
{
    if (m_keyParts.isEmpty()) {
        qWarning() << "No key set.";
        m_lastError = ErrorNoKeySet;
        return QByteArray();
    }

    char flags = CryptoFlagNone;
    const QByteArray payload = buildPayload(plaintext, flags);
    const QByteArray integrity = integrityField(payload, flags);
    const char randomByte = char(m_rand.generate() & 0xFF);

    QByteArray block;
    block.reserve(1 + integrity.size() + payload.size());
    block.append(randomByte).append(integrity).append(payload);
    chain(block);

    QByteArray result;
    result.reserve(HeaderSize + block.size());
    result.append(Version).append(flags).append(block);
    m_lastError = ErrorNoError;
    return result;
}

QByteArray SimpleCrypt::decryptToByteArray(const QString &cyphertext)
{
    return decryptToByteArray(QByteArray::fromBase64(cyphertext.toLatin1()));
}

QString SimpleCrypt::decryptToString(const QString &cyphertext)
{
    return QString::fromUtf8(decryptToByteArray(cyphertext));
}

QString SimpleCrypt::decryptToString(QByteArray cypher)
{
    return QString::fromUtf8(decryptToByteArray(cypher));
}

// Checks and strips the integrity field at the front of the unchained block
// (random byte already dropped). The checksum flag wins over the hash flag.
bool SimpleCrypt::checkIntegrity(QByteArray &block, char flags) const
{
    if (flags & CryptoFlagChecksum) {
        if (block.size() < ChecksumSize)
            return false;
        const quint16 stored = quint16((quint16(uchar(block.at(0))) << 8) | uchar(block.at(1)));
        block.remove(0, ChecksumSize);
        return payloadChecksum(block) == stored;
    }
    if (flags & CryptoFlagHash) {
        if (block.size() < HashSize)
            return false;
        const QByteArray stored = block.left(HashSize);
        block.remove(0, HashSize);
        return QCryptographicHash::hash(block, QCryptographicHash::Sha1) == stored;
    }
    return true;
}

QByteArray SimpleCrypt::decryptToByteArray(QByteArray cypher)
{
    if (m_keyParts.isEmpty()) {
        qWarning() << "No key set.";
        m_lastError = ErrorNoKeySet;
        return QByteArray();
    }
    if (cypher.size() < 3)
        return QByteArray();
    if (cypher.at(0) != Version) {
        m_lastError = ErrorUnknownVersion;
        qWarning() << "Invalid version or not a cyphertext.";
        return QByteArray();
    }

    const char flags = cypher.at(1);
    QByteArray block = cypher.mid(HeaderSize);
    unchain(block);
    block.remove(0, 1); // random byte

    if (!checkIntegrity(block, flags)) {
        m_lastError = ErrorIntegrityFailed;
        return QByteArray();
    }

    if (flags & CryptoFlagCompression) {
        QByteArray plain;
        // A payload that passed its check but does not inflate is damaged:
        // report it like any other integrity failure, not as success.
        if (!uncompressPayload(block, plain)) {
            m_lastError = ErrorIntegrityFailed;
            return QByteArray();
        }
        block = plain;
    }

    m_lastError = ErrorNoError;
    return block;
}
