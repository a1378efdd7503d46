#pragma once

#include "platforms/ICodeSignature.h"

#include <QByteArray>
#include <QString>

// Code signatures of application bundles, checked with OpenSSL. A signed
// bundle holds in Contents/_CodeSignature:
// - CodeResources: the manifest, one line per regular file and symbolic link
//   of the bundle outside that folder, sorted by path: the SHA-256 in
//   lower-case hex, two blanks, the path relative to the bundle, a line feed.
//   A link's hash is that of its target text; each link resolves, through
//   every link on its way, to something inside the bundle.
// - CodeResources.sig: the signature of the manifest's bytes (SHA-256, or
//   the key type's own scheme for Ed25519 and Ed448);
// - team.pem: the public key (PEM) of the team that signed it.
// A bundle is accepted when it is exactly what its manifest lists and the
// manifest's signature verifies under the running bundle's team key.
class LinuxCodeSignature : public ICodeSignature
{
public:
    static constexpr const char *SIGNATURE_FOLDER = "Contents/_CodeSignature";
    static constexpr const char *MANIFEST_NAME = "CodeResources";
    static constexpr const char *SIGNATURE_NAME = "CodeResources.sig";
    static constexpr const char *TEAM_KEY_NAME = "team.pem";

    Verdict checkBundle(const QString &bundlePath, const QString &runningBundlePath) override;

    // True when the signature of data verifies under the PEM public key;
    // otherwise false with the reason in error.
    static bool verifySignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKeyPem,
                                QString *error);
};
