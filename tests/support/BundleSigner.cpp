/*
 * Builds small application bundles on disk and signs them with a key pair that lives as long as
 * the signer. Signing runs from the files to a sorted hash manifest, then to a signature over
 * exactly those manifest bytes, and finally stores both beside the public key. The signature
 * folder is left out of the manifest, so a bundle can be signed again without its old signature
 * affecting the result. Any other change to a file or link after signing makes the stored manifest
 * stale. A failed key generation or a file that cannot be opened for writing throws.
 */
#include "BundleSigner.h"

#include <QDir>
#include <QDirIterator>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

// Defined here so that the header needs no OpenSSL types. The signer's destructor must therefore
// also stay in this file, where the type is complete.
struct BundleSigner::Key
{
    EVP_PKEY *pkey = nullptr;
    bool ed25519 = false;
};

BundleSigner::BundleSigner(const char *keyType)
    : m_key(std::make_unique<Key>())
{
    // Any key type other than "ED25519" gives a P-256 key. The flag is kept because signData()
    // must choose its digest to match.
    m_key->ed25519 = QByteArray(keyType) == "ED25519";
    m_key->pkey = m_key->ed25519 ? EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")
                                 : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    // Throwing here skips the destructor, but the key pointer is null then and nothing needs
    // freeing.
    if (!m_key->pkey)
        throw std::runtime_error("key generation failed");
}

BundleSigner::~BundleSigner()
{
    EVP_PKEY_free(m_key->pkey);
}

QByteArray BundleSigner::publicKeyPem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, m_key->pkey);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The memory BIO still owns the buffer that data points to, so the bytes are copied before the
    // BIO is freed.
    QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

QByteArray BundleSigner::signData(const QByteArray &data) const
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Ed25519 does its own hashing and OpenSSL rejects an explicit digest for it, hence the null.
    // The EC key signs a SHA-256 digest.
    EVP_DigestSignInit(ctx, nullptr, m_key->ed25519 ? nullptr : EVP_sha256(), nullptr, m_key->pkey);
    size_t size = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(data.constData());
    // With a null output buffer this call only reports the largest possible signature size; the
    // second call signs.
    EVP_DigestSign(ctx, nullptr, &size, in, size_t(data.size()));
    QByteArray signature(int(size), '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &size, in, size_t(data.size()));
    // ECDSA signatures are DER encoded and vary in length: P-256 reserves 72 bytes but often fills
    // 70 or 71. The unused tail must go. Ed25519 always fills its 64.
    signature.resize(int(size));
    EVP_MD_CTX_free(ctx);
    return signature;
}

QByteArray BundleSigner::manifestOf(const QString &bundlePath)
{
    const QDir bundle(bundlePath);
    std::vector<QByteArray> lines;
    // Hidden entries are included, and on Unix the System filter also brings in links whose target
    // is missing. Links to directories are not followed, so their contents are not listed twice.
    QDirIterator it(bundlePath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = bundle.relativeFilePath(path);
        const QFileInfo info(path);
        // Directories get no line of their own, so an empty one leaves no trace in the manifest.
        // isDir() follows links, so the extra test keeps a link to a directory as an entry.
        if (relative.startsWith(QLatin1String("Contents/_CodeSignature")) || (info.isDir() && !info.isSymLink()))
            continue;
        QByteArray hash;
        if (info.isSymLink()) {
            char target[4096];
            // The hash covers the raw link text, such as "Resources/version.txt", not the file
            // behind it, so it does not depend on where the bundle lies. readlink() adds no
            // terminating zero and returns -1 on failure, which is hashed as an empty target.
            const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            hash =
                QCryptographicHash::hash(QByteArray(target, int(qMax<ssize_t>(size, 0))), QCryptographicHash::Sha256);
        } else {
            hash = QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
        }
        lines.push_back(hash.toHex() + "  " + relative.toUtf8() + '\n');
    }
    // Directory iteration has no fixed order, so sorting makes the manifest reproducible. The path
    // starts at byte 66, after 64 hex digits and two blanks; changing the line format means
    // changing this offset.
    std::sort(lines.begin(), lines.end(),
              [](const QByteArray &a, const QByteArray &b) { return a.mid(66) < b.mid(66); });
    QByteArray manifest;
    for (const QByteArray &line : lines)
        manifest += line;
    return manifest;
}

void BundleSigner::signBundle(const QString &bundlePath) const
{
    const QByteArray manifest = manifestOf(bundlePath);
    writeFile(bundlePath + QStringLiteral("/Contents/_CodeSignature/CodeResources"), manifest);
    writeFile(bundlePath + QStringLiteral("/Contents/_CodeSignature/CodeResources.sig"), signData(manifest));
    giveTeamKey(bundlePath);
}

void BundleSigner::giveTeamKey(const QString &bundlePath) const
{
    writeFile(bundlePath + QStringLiteral("/Contents/_CodeSignature/team.pem"), publicKeyPem());
}

void BundleSigner::writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    file.write(content);
}

QByteArray BundleSigner::readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so callers cannot tell it from one without
    // content.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray BundleSigner::infoPlist(const QByteArray &version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleName</key>\n\t<string>Quorix Duruv</string>\n"
           "\t<key>CFBundleShortVersionString</key>\n\t<string>"
           + version + "</string>\n</dict>\n</plist>\n";
}

void BundleSigner::makeBundle(const QString &bundlePath, const QString &executableName, const QByteArray &marker)
{
    const QString executable = bundlePath + QStringLiteral("/Contents/MacOS/") + executableName;
    // When run, the script records its working directory and then the marker in launched.txt
    // there, so a test can see which bundle was started and from where.
    writeFile(executable, "#!/bin/sh\npwd > launched.txt\necho " + marker + " >> launched.txt\n");
    QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    writeFile(bundlePath + QStringLiteral("/Contents/Resources/version.txt"), marker);
    writeFile(bundlePath + QStringLiteral("/Contents/Info.plist"), infoPlist(marker));
    // The target is relative to the link's own folder, Contents, so the link still resolves after
    // the bundle is moved or copied.
    QFile::link(QStringLiteral("Resources/version.txt"), bundlePath + QStringLiteral("/Contents/current.txt"));
}
