#pragma once
// Keyed scrambling of short settings values with an integrity check. Not a
// strong cipher: it keeps secrets out of plain sight in the settings file and
// detects a wrong key or damaged data.

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QVector>
#include <QWidget>

class SimpleCrypt : public QWidget
{
    Q_OBJECT
public:
    enum CompressionMode {
        CompressionAuto = 0,
        CompressionAlways = 1,
        CompressionNever = 2,
    };
    enum IntegrityProtectionMode {
        ProtectionNone = 0,
        ProtectionChecksum = 1,
        ProtectionHash = 2,
    };
    enum Error {
        ErrorNoError = 0,
        ErrorNoKeySet = 1,
        ErrorUnknownVersion = 2,
        ErrorIntegrityFailed = 3,
    };
    enum CryptoFlag : char {
        CryptoFlagNone = 0,
        CryptoFlagCompression = 0x01,
        CryptoFlagChecksum = 0x02,
        CryptoFlagHash = 0x04,
    };
    static constexpr char Version = 3;

    explicit SimpleCrypt(QWidget *parent = nullptr);
    explicit SimpleCrypt(unsigned long long key);

    void setKey(unsigned long long key);
    void splitKey();
    bool hasKey() const { return !m_keyParts.isEmpty(); }

    void setCompressionMode(CompressionMode mode) { m_compressionMode = mode; }
    CompressionMode compressionMode() const { return m_compressionMode; }
    void setIntegrityProtectionMode(IntegrityProtectionMode mode) { m_protectionMode = mode; }
    IntegrityProtectionMode integrityProtectionMode() const { return m_protectionMode; }
    Error lastError() const { return m_lastError; }

    QByteArray encryptToByteArray(QByteArray plaintext);
    QByteArray encryptToByteArray(const QString &plaintext);
    QString encryptToString(const QString &plaintext);
    QString encryptToString(QByteArray plaintext);

    QByteArray decryptToByteArray(QByteArray cypher);
    QByteArray decryptToByteArray(const QString &cyphertext);
    QString decryptToString(const QString &cyphertext);
    QString decryptToString(QByteArray cypher);

private:
    static quint32 timeSeed();
    QByteArray buildPayload(const QByteArray &plaintext, char &flags) const;
    QByteArray integrityField(const QByteArray &payload, char &flags) const;
    void chain(QByteArray &block) const;
    void unchain(QByteArray &block) const;
    bool checkIntegrity(QByteArray &block, char flags) const;

    unsigned long long m_key = 0;
    QVector<char> m_keyParts;
    CompressionMode m_compressionMode = CompressionAuto;
    IntegrityProtectionMode m_protectionMode = ProtectionChecksum;
    Error m_lastError = ErrorNoError;
    QRandomGenerator m_rand;
};
