#include "platforms/LinuxCodeSignature.h"

#include "support/BundleSigner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kInstallerSigBundle = QStringLiteral("Quorix Duruv.app");

struct InstallerSignatureCase
{
    const char *name;
    // Changes the new bundle (or the running one) after it was signed.
    std::function<void(const QString &newBundle, const QString &runningBundle, const BundleSigner &team)> change;
    bool passes;
    const char *reason;
};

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
             BundleSigner::writeFile(newBundle + "/Contents/MacOS/.hidden-helper", "#!/bin/sh\n");
         },
         false, "file not listed in the manifest: Contents/MacOS/.hidden-helper"},
        {"missing file",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             QFile::remove(newBundle + "/Contents/Resources/version.txt");
         },
         false, "listed file is missing: Contents/Resources/version.txt"},
        {"link pointed elsewhere",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             QFile::remove(newBundle + "/Contents/current.txt");
             QFile::link("MacOS/Quorix Duruv", newBundle + "/Contents/current.txt");
         },
         false, "file differs from the signed manifest: Contents/current.txt"},
        {"signed by another team",
         [&](const QString &newBundle, const QString &, const BundleSigner &) { otherTeam.signBundle(newBundle); },
         false, "signed by another team"},
        {"running bundle without team key",
         [](const QString &, const QString &running, const BundleSigner &) {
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
             BundleSigner::writeFile(newBundle + "/Contents/_CodeSignature/CodeResources",
                                     BundleSigner::manifestOf(newBundle));
         },
         false, "bundle signature invalid: signature does not verify"},
        {"extra entry in the signature folder",
         [](const QString &newBundle, const QString &, const BundleSigner &) {
             BundleSigner::writeFile(newBundle + "/Contents/_CodeSignature/plugin.so", "x");
         },
         false, "unexpected entry in the signature folder: plugin.so"},
        {"signed link out of the bundle",
         [](const QString &newBundle, const QString &, const BundleSigner &signer) {
             QFile::link("../../../outside.txt", newBundle + "/Contents/outside.txt");
             signer.signBundle(newBundle);
         },
         false, "link points out of the bundle: Contents/outside.txt"},
        {"signed manifest naming a path outside",
         [](const QString &newBundle, const QString &, const BundleSigner &signer) {
             const QByteArray manifest =
                 QByteArray(64, 'a') + "  ../outside.txt\n" + BundleSigner::manifestOf(newBundle);
             BundleSigner::writeFile(newBundle + "/Contents/_CodeSignature/CodeResources", manifest);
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
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString running = dir.filePath(kInstallerSigBundle);
        const QString newBundle = dir.filePath("Archive/newVersion/" + kInstallerSigBundle);
        BundleSigner::makeBundle(running, "Quorix Duruv", "8.1.0");
        BundleSigner::makeBundle(newBundle, "Quorix Duruv", "8.2.0");
        team.giveTeamKey(running);
        team.signBundle(newBundle);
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
    EXPECT_FALSE(LinuxCodeSignature::verifySignature(data, signer.signData(data), other.publicKeyPem(), &error));
    EXPECT_EQ(error, QStringLiteral("signature does not verify"));
    EXPECT_FALSE(LinuxCodeSignature::verifySignature(data, signer.signData(data), "not a key", &error));
    EXPECT_EQ(error, QStringLiteral("team key is not a PEM public key"));
}
