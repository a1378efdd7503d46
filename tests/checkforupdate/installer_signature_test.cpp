/*
 * Checks which new bundles checkBundle() accepts and what reason it gives. Each row starts from
 * the same pair, a running 8.1.0 bundle that carries a team's key and an 8.2.0 bundle signed by
 * that team, then applies one change and compares the verdict. The check draws on
 * Contents/_CodeSignature: the CodeResources manifest and its .sig file in the new bundle, and
 * team.pem in the running one. The last test calls verifySignature() directly with the right key,
 * another key and text that is no key.
 */
#include "platforms/LinuxCodeSignature.h"

#include "support/BundleSigner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

const QString kInstallerSigBundle = QStringLiteral("Quorix Duruv.app");

// Changes the new bundle (or the running one) after it was signed.
using InstallerSignatureChange =
    std::function<void(const QString &newBundle, const QString &runningBundle, const BundleSigner &team)>;

struct InstallerSignatureCase
{
    const char *name;
    InstallerSignatureChange change;
    bool passes;
    // Matched as a part of the verdict's text, for accepted rows too. It may stop short:
    // "Contents/loop-" fits whichever of loop-a and loop-b is reported.
    const char *reason;
};

// Adds links in Contents (target, then the link's name) and signs the bundle
// with them.
InstallerSignatureChange signedLinks(std::vector<std::pair<QString, QString>> links)
{
    // Captures the list by value, because the returned function runs long after the parameter is
    // gone.
    return [links](const QString &newBundle, const QString &, const BundleSigner &signer) {
        // Relative targets count from Contents, the link's own folder. "../../../outside.txt"
        // climbs to the bundle, to the folder holding it and one higher. "b/..", with b naming
        // ".", ends at the bundle's root, which still counts as inside. QFile::link() does not
        // need the target to exist, so loops and dangling links can be made too.
        for (const auto &[target, name] : links)
            ASSERT_TRUE(QFile::link(target, newBundle + "/Contents/" + name)) << name.toStdString();
        // Signs last, so that the links are part of the manifest. Otherwise they would be refused
        // as unlisted files and the link check would go untested.
        signer.signBundle(newBundle);
    };
}

} // namespace

TEST(InstallerCodeSignature, AcceptsOnlyTheExactContentSignedByTheRunningTeam)
{
    const BundleSigner team;
    const BundleSigner otherTeam;
    const BundleSigner ecTeam("EC");
    const InstallerSignatureCase cases[] = {
        {"untouched", [](const QString &, const QString &, const BundleSigner &) {}, true, "same team"},
        {"EC key over SHA-256",
         [&](const QString &newBundle, const QString &running, const BundleSigner &) {
             // Both sides have to change: the new bundle gets the EC signature and the running one
             // the matching key. With only one of them the teams would differ.
             ecTeam.signBundle(newBundle);
             ecTeam.giveTeamKey(running);
         },
         true, "same team"},
        {"tampered file",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             BundleSigner::writeFile(newBundle + "/Contents/Resources/version.txt", "9.9.9");
         },
         false, "file differs from the signed manifest: Contents/Resources/version.txt"},
        {"extra file",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             // The leading dot matters: a folder listing that skips hidden entries would miss this
             // file.
             BundleSigner::writeFile(newBundle + "/Contents/MacOS/.hidden-helper", "#!/bin/sh\n");
         },
         false, "file not listed in the manifest: Contents/MacOS/.hidden-helper"},
        {"missing file",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             QFile::remove(newBundle + "/Contents/Info.plist");
         },
         false, "listed file is missing: Contents/Info.plist"},
        {"file a signed link names removed",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             // The removed file is listed in the manifest as well, yet the expected reason is the
             // link that no longer resolves, not the missing file.
             QFile::remove(newBundle + "/Contents/Resources/version.txt");
         },
         false, "link does not resolve inside the bundle: Contents/current.txt"},
        {"link pointed elsewhere",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             // Removed first, since QFile::link() does not replace an existing entry. The new
             // target also lies inside the bundle, so only the manifest's record of the link can
             // give the change away.
             QFile::remove(newBundle + "/Contents/current.txt");
             QFile::link("MacOS/Quorix Duruv", newBundle + "/Contents/current.txt");
         },
         false, "file differs from the signed manifest: Contents/current.txt"},
        {"signed by another team",
         [&](const QString &newBundle, const QString &, const BundleSigner &) { otherTeam.signBundle(newBundle); },
         false, "signed by another team"},
        {"running bundle without team key",
         [](const QString &, const QString &running, const BundleSigner &) {
             // The key to compare with comes from the running bundle; without it even a correctly
             // signed update is refused.
             QFile::remove(running + "/Contents/_CodeSignature/team.pem");
         },
         false, "carries no team key: updates need a signed application"},
        {"new bundle unsigned",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             QDir(newBundle + "/Contents/_CodeSignature").removeRecursively();
         },
         false, "bundle is not signed: no Contents/_CodeSignature/CodeResources"},
        {"manifest rewritten after signing",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             BundleSigner::writeFile(newBundle + "/Contents/Resources/version.txt", "9.9.9");
             // The manifest now agrees with the altered file, so comparing files would find
             // nothing. The signature still belongs to the earlier manifest, and that is what
             // fails.
             BundleSigner::writeFile(newBundle + "/Contents/_CodeSignature/CodeResources",
                                     BundleSigner::manifestOf(newBundle));
         },
         false, "bundle signature invalid: signature does not verify"},
        {"extra entry in the signature folder",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             // Expected to be reported with a reason of its own, not as a file missing from the
             // manifest.
             BundleSigner::writeFile(newBundle + "/Contents/_CodeSignature/plugin.so", "x");
         },
         false, "unexpected entry in the signature folder: plugin.so"},
        {"signed link out of the bundle", signedLinks({{"../../../outside.txt", "outside.txt"}}), false,
         "link does not resolve inside the bundle: Contents/outside.txt"},
        // Each text normalises inside; b is a link to its own folder, so the
        // climb goes three folders higher than it reads.
        {"signed chain of links climbing out", signedLinks({{".", "b"}, {"b/b/b/../../../..", "esc"}}), false,
         "link does not resolve inside the bundle: Contents/esc"},
        {"signed link through a folder link", signedLinks({{"Resources", "res"}, {"res/../../..", "up"}}), false,
         "link does not resolve inside the bundle: Contents/up"},
        {"signed links in a loop", signedLinks({{"loop-b", "loop-a"}, {"loop-a", "loop-b"}}), false,
         "link does not resolve inside the bundle: Contents/loop-"},
        {"signed dangling link", signedLinks({{"Resources/gone.txt", "gone.txt"}}), false,
         "link does not resolve inside the bundle: Contents/gone.txt"},
        {"signed link through a file", signedLinks({{"Resources/version.txt/..", "through.txt"}}), false,
         "link does not resolve inside the bundle: Contents/through.txt"},
        {"signed chains that end inside",
         signedLinks({{".", "b"},
                      {"b/b/Resources/../Resources/version.txt", "version-link.txt"},
                      {"Resources", "res"},
                      {"res/../res/version.txt", "res-link.txt"},
                      {"b/..", "bundle-root"}}),
         true, "signature valid for all"},
        {"signed manifest naming a path outside",
         [](const QString &newBundle, const QString &, const BundleSigner &signer) {
             // Puts one extra line, 64 letters and a path that climbs out, ahead of the real
             // entries.
             const QByteArray manifest =
                 QByteArray(64, 'a') + "  ../outside.txt\n" + BundleSigner::manifestOf(newBundle);
             BundleSigner::writeFile(newBundle + "/Contents/_CodeSignature/CodeResources", manifest);
             // Signed again with the right team's key, so the signature holds and the path alone
             // is the ground for refusal.
             BundleSigner::writeFile(newBundle + "/Contents/_CodeSignature/CodeResources.sig",
                                     signer.signData(manifest));
         },
         false, "path escapes the bundle: ../outside.txt"},
        {"no bundle",
         [](const QString &newBundle, const QString &, const BundleSigner &) { QDir(newBundle).removeRecursively(); },
         false, "no bundle at"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per row, so no change reaches the next one.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString running = dir.filePath(kInstallerSigBundle);
        const QString newBundle = dir.filePath("Archive/newVersion/" + kInstallerSigBundle);
        BundleSigner::makeBundle(running, "Quorix Duruv", "8.1.0");
        BundleSigner::makeBundle(newBundle, "Quorix Duruv", "8.2.0");
        // The running bundle gets only the key and is not signed here; it serves to say which team
        // counts.
        team.giveTeamKey(running);
        team.signBundle(newBundle);
        // Runs after signing, so a plain edit counts as a change to signed content. Rows that want
        // their change covered sign again themselves.
        c.change(newBundle, running, team);

        LinuxCodeSignature signature;
        const ICodeSignature::Verdict verdict = signature.checkBundle(newBundle, running);
        EXPECT_EQ(verdict.passed, c.passes) << verdict.reason.toStdString();
        EXPECT_TRUE(verdict.reason.contains(QLatin1String(c.reason))) << verdict.reason.toStdString();
    }
}

TEST(InstallerCodeSignature, VerifiesSignaturesOnlyUnderTheirOwnKey)
{
    const BundleSigner signer;
    const BundleSigner other;
    const QByteArray data("manifest bytes\n");
    QString error;
    EXPECT_TRUE(LinuxCodeSignature::verifySignature(data, signer.signData(data), signer.publicKeyPem(), &error));
    // A well-formed key of another signer: the signature is checked and does not fit.
    EXPECT_FALSE(LinuxCodeSignature::verifySignature(data, signer.signData(data), other.publicKeyPem(), &error));
    EXPECT_EQ(error, QStringLiteral("signature does not verify"));
    // Text that is no key at all gets its own message, which keeps a broken key apart from a wrong
    // one. The calls share one error string, so each message is checked before the next call.
    EXPECT_FALSE(LinuxCodeSignature::verifySignature(data, signer.signData(data), "not a key", &error));
    EXPECT_EQ(error, QStringLiteral("team key is not a PEM public key"));
}
