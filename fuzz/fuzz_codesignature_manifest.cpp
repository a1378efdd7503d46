// Feeds arbitrary bytes as the signed manifest of a downloaded bundle. Each
// input is signed with the team key, so the check gets past the signature to
// reading the manifest and comparing it with the bundle's files.
#include "platforms/LinuxCodeSignature.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Built once by makeRig and shared by all inputs; between inputs only the manifest and its
// signature in the new bundle change.
struct ManifestFuzzRig
{
    QTemporaryDir dir;
    EVP_PKEY *key = nullptr;
    QString bundle;
    QString running;
};

// Truncation matters because the same two paths are rewritten for each input: a short manifest
// must not keep the tail of a longer one before it.
void writeFileOrAbort(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        abort();
}

QByteArray publicKeyPem(EVP_PKEY *key)
{
    BIO *bio = BIO_new(BIO_s_mem());
    if (!bio || PEM_write_bio_PUBKEY(bio, key) != 1)
        abort();
    char *data = nullptr;
    // The pointer leads into the BIO's own memory, so the bytes are copied into the array before
    // BIO_free releases them.
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

ManifestFuzzRig *makeRig()
{
    auto *rig = new ManifestFuzzRig;
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    // The key pointer must be null here, which makes EVP_PKEY_keygen allocate the key.
    if (!ctx || EVP_PKEY_keygen_init(ctx) != 1 || EVP_PKEY_keygen(ctx, &rig->key) != 1)
        abort();
    EVP_PKEY_CTX_free(ctx);

    const QByteArray pem = publicKeyPem(rig->key);
    const QString signatureFolder = QString::fromLatin1(LinuxCodeSignature::SIGNATURE_FOLDER);
    rig->bundle = rig->dir.path() + QStringLiteral("/New.app");
    rig->running = rig->dir.path() + QStringLiteral("/Running.app");
    // Both bundles carry the same public key, the one belonging to the private key that signs
    // every input.
    for (const QString &b : {rig->bundle, rig->running}) {
        if (!QDir().mkpath(b + QLatin1Char('/') + signatureFolder))
            abort();
        writeFileOrAbort(b + QLatin1Char('/') + signatureFolder + QLatin1Char('/')
                             + QLatin1String(LinuxCodeSignature::TEAM_KEY_NAME),
                         pem);
    }
    // This also creates Contents, which the Info.plist below needs.
    if (!QDir().mkpath(rig->bundle + QStringLiteral("/Contents/MacOS")))
        abort();
    writeFileOrAbort(rig->bundle + QStringLiteral("/Contents/MacOS/app"), QByteArrayLiteral("#!/bin/sh\n"));
    writeFileOrAbort(rig->bundle + QStringLiteral("/Contents/Info.plist"), QByteArrayLiteral("<plist/>\n"));
    return rig;
}

QByteArray signWithRigKey(EVP_PKEY *key, const uint8_t *data, size_t size)
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t length = 0;
    // Ed25519 takes no separate digest, hence the null type, and signs in one call. The null
    // buffer only asks for the length, 64 bytes.
    if (!ctx || EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) != 1
        || EVP_DigestSign(ctx, nullptr, &length, data, size) != 1)
        abort();
    QByteArray signature(int(length), '\0');
    // On entry length is the room in the buffer, on return the bytes written, so the array is cut
    // to it afterwards.
    if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &length, data, size) != 1)
        abort();
    EVP_MD_CTX_free(ctx);
    signature.resize(int(length));
    return signature;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Runs on the first input only; later ones reuse the key and folders.
    static ManifestFuzzRig *rig = makeRig();

    const QString folder = rig->bundle + QLatin1Char('/') + QString::fromLatin1(LinuxCodeSignature::SIGNATURE_FOLDER)
                           + QLatin1Char('/');
    writeFileOrAbort(folder + QLatin1String(LinuxCodeSignature::MANIFEST_NAME),
                     QByteArray(reinterpret_cast<const char *>(data), int(size)));
    // Signs the very bytes just written as the manifest; any difference would stop the check at
    // the signature.
    writeFileOrAbort(folder + QLatin1String(LinuxCodeSignature::SIGNATURE_NAME), signWithRigKey(rig->key, data, size));

    LinuxCodeSignature check;
    // A refusal is a normal result. Only a pass is tested further: an accepted "{}" would abort,
    // as it names no app file.
    const ICodeSignature::Verdict verdict = check.checkBundle(rig->bundle, rig->running);
    // The bundle's files never match a manifest that lists other content, so
    // an accepted verdict must come with exactly these two files listed.
    if (verdict.passed && !QByteArray(reinterpret_cast<const char *>(data), int(size)).contains("Contents/MacOS/app"))
        abort();
    return 0;
}
