#pragma once
// Makes test application bundles and signs them the way a release is signed:
// a key pair made here with OpenSSL, a manifest of every file and link of the
// bundle (hash, two blanks, relative path, sorted), its signature and the
// public key in Contents/_CodeSignature.

#include <QByteArray>
#include <QString>

#include <memory>

class BundleSigner
{
public:
    // "ED25519" or "EC" (P-256, signed over SHA-256).
    explicit BundleSigner(const char *keyType = "ED25519");
    ~BundleSigner();
    BundleSigner(const BundleSigner &) = delete;
    BundleSigner &operator=(const BundleSigner &) = delete;

    QByteArray publicKeyPem() const;
    QByteArray signData(const QByteArray &data) const;

    // Writes the manifest of what the bundle holds now, its signature and
    // this signer's public key.
    void signBundle(const QString &bundlePath) const;
    // The manifest text of the bundle as it is now.
    static QByteArray manifestOf(const QString &bundlePath);
    // Gives a bundle this signer's team key only (as the running bundle).
    void giveTeamKey(const QString &bundlePath) const;

    // Writes a file with the content, making the missing folders.
    static void writeFile(const QString &path, const QByteArray &content);
    static QByteArray readFile(const QString &path);
    // A property list declaring the version as the bundle's short version.
    static QByteArray infoPlist(const QByteArray &version);
    // A bundle with an executable, a resource and a relative link; the marker
    // is also its declared version.
    static void makeBundle(const QString &bundlePath, const QString &executableName, const QByteArray &marker);

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};
