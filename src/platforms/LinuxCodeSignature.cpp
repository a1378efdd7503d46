#include "platforms/LinuxCodeSignature.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace linuxcodesig {

using SignedFiles = std::map<std::string, std::string>; // relative path -> hex hash

struct CodeSignatureFiles
{
    QByteArray manifest;
    QByteArray signature;
    QByteArray teamKey;
};

QString pathText(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

ICodeSignature::Verdict refused(const QString &reason)
{
    return {false, reason};
}

bool isRegularFile(const fs::path &path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

bool readRegularFile(const fs::path &path, QByteArray *content)
{
    if (!isRegularFile(path))
        return false;
    QFile file(QFile::decodeName(QByteArray::fromStdString(path.native())));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *content = file.readAll();
    return true;
}

// A relative path that names something inside the bundle, in plain form.
bool isInsideBundle(const fs::path &relative)
{
    if (relative.empty() || relative.is_absolute() || relative.has_root_name())
        return false;
    for (const fs::path &part : relative) {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

// Links followed while resolving one path before it counts as a loop, as
// the system's own limit.
constexpr int MAX_LINKS_FOLLOWED = 40;

// A link resolves, through every link on its way as the system would follow
// them once the bundle is installed, to something that exists inside the
// bundle. Its text alone tells nothing: "b/../.." climbs two folders only
// when b is a folder, and one more when b is a link to ".".
bool linkStaysInside(const fs::path &bundle, const fs::path &linkRelative)
{
    std::vector<fs::path> at; // the folder reached, as names below the bundle
    for (const fs::path &part : linkRelative.parent_path())
        at.push_back(part);
    std::vector<fs::path> pending{linkRelative.filename()}; // next name last
    int followed = 0;
    while (!pending.empty()) {
        const fs::path part = pending.back();
        pending.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (at.empty())
                return false; // above the bundle
            at.pop_back();
            continue;
        }
        fs::path here = bundle;
        for (const fs::path &name : at)
            here /= name;
        here /= part;
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(here, ec).type();
        if (ec || type == fs::file_type::not_found)
            return false; // dangling
        if (type == fs::file_type::symlink) {
            const fs::path target = fs::read_symlink(here, ec);
            if (ec || target.empty() || target.has_root_path() || ++followed > MAX_LINKS_FOLLOWED)
                return false;
            // Read from the link's own folder, before what followed it.
            for (auto it = target.end(); it != target.begin();)
                pending.push_back(*--it);
            continue;
        }
        // Only a folder can have names below it.
        if (type != fs::file_type::directory && !pending.empty())
            return false;
        at.push_back(part);
    }
    return true;
}

bool signatureFilesOf(const fs::path &bundle, CodeSignatureFiles *files, QString *reason)
{
    const fs::path folder = bundle / LinuxCodeSignature::SIGNATURE_FOLDER;
    const struct
    {
        const char *name;
        QByteArray *content;
    } wanted[] = {
        {LinuxCodeSignature::MANIFEST_NAME, &files->manifest},
        {LinuxCodeSignature::SIGNATURE_NAME, &files->signature},
        {LinuxCodeSignature::TEAM_KEY_NAME, &files->teamKey},
    };
    for (const auto &w : wanted) {
        if (!readRegularFile(folder / w.name, w.content)) {
            *reason = QStringLiteral("bundle is not signed: no %1/%2")
                          .arg(QLatin1String(LinuxCodeSignature::SIGNATURE_FOLDER), QLatin1String(w.name));
            return false;
        }
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (name != LinuxCodeSignature::MANIFEST_NAME && name != LinuxCodeSignature::SIGNATURE_NAME
            && name != LinuxCodeSignature::TEAM_KEY_NAME) {
            *reason = QStringLiteral("unexpected entry in the signature folder: %1").arg(pathText(name));
            return false;
        }
    }
    if (ec) {
        *reason = QStringLiteral("signature folder cannot be read");
        return false;
    }
    return true;
}

bool parseManifest(const QByteArray &manifest, SignedFiles *files, QString *reason)
{
    if (!manifest.isEmpty() && !manifest.endsWith('\n')) {
        *reason = QStringLiteral("manifest does not end with a line feed");
        return false;
    }
    const QList<QByteArray> lines = manifest.split('\n');
    std::string previous;
    // split() ends with the empty text after the final line feed.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.size() < 67 || line.mid(64, 2) != "  ") {
            *reason = QStringLiteral("malformed manifest line %1").arg(i + 1);
            return false;
        }
        const QByteArray hash = line.left(64);
        for (const char c : hash) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
                *reason = QStringLiteral("malformed hash in manifest line %1").arg(i + 1);
                return false;
            }
        }
        const std::string path = line.mid(66).toStdString();
        if (!isInsideBundle(fs::path(path)) || fs::path(path).lexically_normal().native() != path) {
            *reason = QStringLiteral("path escapes the bundle: %1").arg(pathText(path));
            return false;
        }
        if (path.rfind(std::string(LinuxCodeSignature::SIGNATURE_FOLDER) + '/', 0) == 0) {
            *reason = QStringLiteral("manifest lists the signature folder: %1").arg(pathText(path));
            return false;
        }
        if (i > 0 && !(previous < path)) {
            *reason = QStringLiteral("manifest is not sorted or repeats a path: %1").arg(pathText(path));
            return false;
        }
        previous = path;
        (*files)[path] = hash.toStdString();
    }
    return true;
}

// What the bundle holds now, in manifest form.
bool presentFiles(const fs::path &bundle, SignedFiles *files, QString *reason)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(bundle, fs::directory_options::none, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(bundle);
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec)
            break;
        if (type == fs::file_type::directory) {
            if (relative == LinuxCodeSignature::SIGNATURE_FOLDER)
                it.disable_recursion_pending();
            continue;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (type == fs::file_type::symlink) {
            const fs::path target = fs::read_symlink(it->path(), ec);
            if (ec)
                break;
            if (!linkStaysInside(bundle, relative)) {
                *reason =
                    QStringLiteral("link does not resolve inside the bundle: %1").arg(pathText(relative.native()));
                return false;
            }
            hash.addData(QByteArray::fromStdString(target.native()));
        } else if (type == fs::file_type::regular) {
            QFile file(QFile::decodeName(QByteArray::fromStdString(it->path().native())));
            if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
                *reason = QStringLiteral("file cannot be read: %1").arg(pathText(relative.native()));
                return false;
            }
        } else {
            *reason = QStringLiteral("neither file, folder nor link: %1").arg(pathText(relative.native()));
            return false;
        }
        (*files)[relative.native()] = hash.result().toHex().toStdString();
    }
    if (ec) {
        *reason = QStringLiteral("bundle cannot be read: %1").arg(QString::fromStdString(ec.message()));
        return false;
    }
    return true;
}

bool compareWithManifest(const SignedFiles &listed, const SignedFiles &present, QString *reason)
{
    for (const auto &[path, hash] : present) {
        const auto entry = listed.find(path);
        if (entry == listed.end()) {
            *reason = QStringLiteral("file not listed in the manifest: %1").arg(pathText(path));
            return false;
        }
        if (entry->second != hash) {
            *reason = QStringLiteral("file differs from the signed manifest: %1").arg(pathText(path));
            return false;
        }
    }
    for (const auto &entry : listed) {
        if (present.find(entry.first) == present.end()) {
            *reason = QStringLiteral("listed file is missing: %1").arg(pathText(entry.first));
            return false;
        }
    }
    return true;
}

struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct PKeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};

} // namespace linuxcodesig

bool LinuxCodeSignature::verifySignature(const QByteArray &data, const QByteArray &signature,
                                         const QByteArray &publicKeyPem, QString *error)
{
    // Errors stay in the calling thread's queue otherwise, where the network
    // layer would read them as its own.
    struct ErrorQueueGuard
    {
        ~ErrorQueueGuard() { ERR_clear_error(); }
    } guard;
    std::unique_ptr<BIO, linuxcodesig::BioFree> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())));
    std::unique_ptr<EVP_PKEY, linuxcodesig::PKeyFree> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key) {
        *error = QStringLiteral("team key is not a PEM public key");
        return false;
    }
    const int keyType = EVP_PKEY_get_base_id(key.get());
    // Ed25519 and Ed448 hash as part of their own scheme.
    const EVP_MD *digest = (keyType == EVP_PKEY_ED25519 || keyType == EVP_PKEY_ED448) ? nullptr : EVP_sha256();
    std::unique_ptr<EVP_MD_CTX, linuxcodesig::MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, digest, nullptr, key.get()) != 1) {
        *error = QStringLiteral("team key cannot verify signatures");
        return false;
    }
    if (EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                         size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                         size_t(data.size()))
        != 1) {
        *error = QStringLiteral("signature does not verify");
        return false;
    }
    return true;
}

ICodeSignature::Verdict LinuxCodeSignature::checkBundle(const QString &bundlePath, const QString &runningBundlePath)
{
    const fs::path bundle(QFile::encodeName(bundlePath).toStdString());
    std::error_code ec;
    if (fs::symlink_status(bundle, ec).type() != fs::file_type::directory)
        return linuxcodesig::refused(QStringLiteral("no bundle at %1").arg(bundlePath));

    linuxcodesig::CodeSignatureFiles files;
    QString reason;
    if (!linuxcodesig::signatureFilesOf(bundle, &files, &reason))
        return linuxcodesig::refused(reason);

    QByteArray runningTeamKey;
    const fs::path running(QFile::encodeName(runningBundlePath).toStdString());
    if (!linuxcodesig::readRegularFile(running / SIGNATURE_FOLDER / TEAM_KEY_NAME, &runningTeamKey)) {
        return linuxcodesig::refused(
            QStringLiteral("the running application %1 carries no team key: updates need a signed application")
                .arg(runningBundlePath));
    }

    QString error;
    if (!verifySignature(files.manifest, files.signature, files.teamKey, &error))
        return linuxcodesig::refused(QStringLiteral("bundle signature invalid: %1").arg(error));
    if (!verifySignature(files.manifest, files.signature, runningTeamKey, &error))
        return linuxcodesig::refused(
            QStringLiteral("signed by another team than the running application (%1)").arg(error));

    linuxcodesig::SignedFiles listed;
    linuxcodesig::SignedFiles present;
    if (!linuxcodesig::parseManifest(files.manifest, &listed, &reason)
        || !linuxcodesig::presentFiles(bundle, &present, &reason)
        || !linuxcodesig::compareWithManifest(listed, present, &reason)) {
        return linuxcodesig::refused(reason);
    }
    return {
        true,
        QStringLiteral("signature valid for all %1 files, same team as the running application").arg(listed.size())};
}
