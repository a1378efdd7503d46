#include "checkforupdate/UpdateDownloadManager.h"
#include "config/QuorixVariables.h"
#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/UpdateOfferRecorders.h"
#include "support/testcloud/TestCloud.h"
#include "util/IMainWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using testcloud::TestCloud;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;

const std::string kDownloadPath = "/artifactory/app-downloads/update-quorix-cloud-8.2.0-mac.tar.gz";
const QString kDownloadPackage = QStringLiteral("update-quorix-cloud-8.2.0-mac.tar.gz");
// Binary, with a NUL inside, so a text round trip would show.
const std::string kDownloadBody("PK\x03\x04\x00\x01quorix-package\xff\xfe", 22);

const TestCloudReply kDownloadPackageReply{200, "application/octet-stream", kDownloadBody, {}};

QByteArray downloadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class UpdateDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        updater = std::make_unique<UpdateOfferRecordingUpdater>(nullptr, &variables);
        downloader = std::make_unique<UpdateDownloadManager>(updater.get(), &variables);
        folderAfterConstruction = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        updater->setPackageName(kDownloadPackage);
    }

    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(previousSsl);
        downloader.reset();
        updater.reset();
        flushDeferredDeletes();
        cloud.stop();
        QDir::setCurrent(previousFolder);
    }

    void start(const std::string &base)
    {
        downloader->setTarget(QString::fromStdString(base + kDownloadPath));
        downloader->setTargetDirectory(QString::fromStdString(base + "/artifactory/app-downloads/"));
        downloader->startDownloadUpdate();
    }

    void trustTestCa()
    {
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(TestCloud::caCertificatePath())));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    // The download fails with the error named: clean-up once, no package, no installer.
    void expectFailedDownload(const std::string &base, const LogCapture &log, const char *errorName)
    {
        start(base);
        ASSERT_TRUE(waitUntil([this] { return updater->cleanups > 0; }));
        flushDeferredDeletes();
        EXPECT_EQ(updater->cleanups, 1);
        EXPECT_EQ(updater->runs, 0);
        EXPECT_FALSE(QFile::exists(packagePath()));
        EXPECT_TRUE(log.anyContains(QStringLiteral("error in download: ") + QLatin1String(errorName)))
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }

    QString packagePath() const { return folder.filePath(kDownloadPackage); }

    QString previousFolder;
    QString folderAfterConstruction;
    QTemporaryDir folder;
    QSslConfiguration previousSsl = QSslConfiguration::defaultConfiguration();
    TestCloud cloud;
    QuorixVariables variables;
    std::unique_ptr<UpdateOfferRecordingUpdater> updater;
    std::unique_ptr<UpdateDownloadManager> downloader;
};

TEST_F(UpdateDownload, WritesThePackageIntoTheWorkingFolderThenRunsTheInstaller)
{
    EXPECT_EQ(folderAfterConstruction, workingFolderFromAppDir(QCoreApplication::applicationDirPath()));
    // An earlier, longer file of that name is replaced, not overwritten in part.
    {
        QFile stale(packagePath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(200, 'x'));
    }
    cloud.setReply("GET", kDownloadPath, kDownloadPackageReply);
    trustTestCa();
    LogCapture log;

    start(cloud.tlsBaseUrl());
    ASSERT_TRUE(waitUntil([this] { return updater->runs > 0; }));

    const auto requests = cloud.requests("GET", kDownloadPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, kDownloadPath);
    EXPECT_EQ(requests[0].header("User-Agent"), "Quorix Duruv 8.1.0");
    const QByteArray expected = QByteArray::fromStdString(kDownloadBody);
    EXPECT_EQ(updater->packageAtRun, expected);
    EXPECT_EQ(downloadFileBytes(packagePath()), expected);
    EXPECT_EQ(updater->runs, 1);
    EXPECT_EQ(updater->cleanups, 0);
    EXPECT_TRUE(log.anyContains(QStringLiteral("userAgentHeaderValue= Quorix Duruv 8.1.0")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("packageName= ") + kDownloadPackage));
}

TEST_F(UpdateDownload, APackageReplacesALinkOfItsNameAndNeverWritesThroughIt)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString victim = elsewhere.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    ASSERT_TRUE(QFile::link(victim, packagePath()));
    cloud.setReply("GET", kDownloadPath, kDownloadPackageReply);
    trustTestCa();

    start(cloud.tlsBaseUrl());
    ASSERT_TRUE(waitUntil([this] { return updater->runs > 0 || updater->cleanups > 0; }));

    EXPECT_EQ(updater->runs, 1);
    EXPECT_EQ(downloadFileBytes(victim), QByteArray("the user's own file"));
    EXPECT_FALSE(QFileInfo(packagePath()).isSymLink());
    EXPECT_EQ(downloadFileBytes(packagePath()), QByteArray::fromStdString(kDownloadBody));
}

TEST_F(UpdateDownload, APackageLargerThanTheLimitIsAbandonedAndNothingOfItStays)
{
    const std::string large(3 * 1024 * 1024, 'z');
    const struct
    {
        const char *name;
        std::string body;
        qint64 limit;
        bool installed;
    } rows[] = {
        {"exactly the limit", kDownloadBody, qint64(kDownloadBody.size()), true},
        {"one byte over", kDownloadBody, qint64(kDownloadBody.size()) - 1, false},
        {"megabytes over", large, 1024 * 1024, false},
    };
    trustTestCa();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(packagePath());
        updater->runs = 0;
        updater->cleanups = 0;
        cloud.setReply("GET", kDownloadPath, TestCloudReply{200, "application/octet-stream", row.body, {}});
        downloader->setMaxPackageBytes(row.limit);
        LogCapture log;

        start(cloud.tlsBaseUrl());
        const auto ended = [&] { return updater->runs > 0 || log.anyContains(QStringLiteral("package larger than")); };
        ASSERT_TRUE(waitUntil(ended));
        flushDeferredDeletes();

        EXPECT_EQ(updater->runs, row.installed ? 1 : 0);
        EXPECT_EQ(updater->cleanups, 0);
        const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, row.installed ? QStringList{kDownloadPackage} : QStringList())
            << left.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(UpdateDownload, SignedPackageAddressKeepsItsSignatureOutOfTheLog)
{
    // The package name is the address's last segment, its query included.
    const QString signedName = kDownloadPackage + QStringLiteral("?token=pkg-s3cr3t");
    updater->setPackageName(signedName);
    cloud.setReply("GET", kDownloadPath, kDownloadPackageReply);
    trustTestCa();
    LogCapture log;

    downloader->setTarget(QString::fromStdString(cloud.tlsBaseUrl() + kDownloadPath)
                          + QStringLiteral("?token=pkg-s3cr3t"));
    downloader->startDownloadUpdate();
    ASSERT_TRUE(waitUntil([this] { return updater->runs > 0; }));

    EXPECT_EQ(downloadFileBytes(folder.filePath(signedName)), QByteArray::fromStdString(kDownloadBody));
    EXPECT_TRUE(log.anyContains(QStringLiteral("packageName= ") + kDownloadPackage));
    EXPECT_FALSE(log.anyContains(QStringLiteral("pkg-s3cr3t"))) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(UpdateDownload, PackageThatCannotBeCreatedNeverInstalls)
{
    // A removed current folder takes no new file, whoever runs the test.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("gone")));
    ASSERT_TRUE(QDir::setCurrent(folder.filePath(QStringLiteral("gone"))));
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("gone")));
    cloud.setReply("GET", kDownloadPath, kDownloadPackageReply);
    trustTestCa();
    LogCapture log;

    start(cloud.tlsBaseUrl());
    ASSERT_TRUE(waitUntil([&log] { return log.anyContains(QStringLiteral("packageName=")); }));
    flushDeferredDeletes();
    EXPECT_EQ(updater->runs, 0);
    EXPECT_EQ(updater->cleanups, 0);
    EXPECT_TRUE(log.anyContains(QStringLiteral("cannot create"))) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(UpdateDownload, FailedDownloadCleansUpAndNeverInstalls)
{
    const struct
    {
        const char *name;
        bool trusted;
        bool drop;
        TestCloudReply reply;
        const char *errorName;
    } rows[] = {
        {"http 404", true, false, TestCloudReply::text(404, "no such package"), "ContentNotFoundError"},
        {"dropped connection", true, true, kDownloadPackageReply, "RemoteHostClosedError"},
        {"test CA not trusted", false, false, kDownloadPackageReply, "SslHandshakeFailedError"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QSslConfiguration::setDefaultConfiguration(previousSsl);
        if (row.trusted)
            trustTestCa();
        // A fresh network access of its own: one kept from an earlier row
        // would carry that row's trust.
        downloader = std::make_unique<UpdateDownloadManager>(updater.get(), &variables);
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        cloud.clearScripts("GET", kDownloadPath);
        if (row.drop)
            cloud.setFault("GET", kDownloadPath, TestCloudFault::dropConnection());
        else
            cloud.setReply("GET", kDownloadPath, row.reply);
        updater->cleanups = 0;
        LogCapture log;
        expectFailedDownload(cloud.tlsBaseUrl(), log, row.errorName);
    }
}

TEST_F(UpdateDownload, TrustedTlsDownloadSucceedsAndNeverFollowsARedirectToHttp)
{
    // The TLS route of the table above with the CA trusted: the failure there
    // is the missing trust.
    trustTestCa();
    cloud.setReply("GET", kDownloadPath, kDownloadPackageReply);
    start(cloud.tlsBaseUrl());
    ASSERT_TRUE(waitUntil([this] { return updater->runs > 0 || updater->cleanups > 0; }));
    EXPECT_EQ(updater->runs, 1);
    EXPECT_EQ(updater->cleanups, 0);
    EXPECT_EQ(downloadFileBytes(packagePath()), QByteArray::fromStdString(kDownloadBody));

    ASSERT_TRUE(QFile::remove(packagePath()));
    updater->runs = 0;
    cloud.setReply("GET", "/plain/package", kDownloadPackageReply);
    cloud.setReply("GET", kDownloadPath,
                   TestCloudReply{302, "", "", {{"Location", cloud.baseUrl() + "/plain/package"}}});
    LogCapture log;
    expectFailedDownload(cloud.tlsBaseUrl(), log, "InsecureRedirectError");
    EXPECT_TRUE(cloud.requests("GET", "/plain/package").empty());
}

TEST_F(UpdateDownload, OnlyAnHttpsPackageAddressIsFetched)
{
    const std::string plainPackage = "/plain" + kDownloadPath;
    const std::string localPackage = folder.filePath(QStringLiteral("local.tar.gz")).toStdString();
    {
        QFile local(QString::fromStdString(localPackage));
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write(QByteArray::fromStdString(kDownloadBody));
    }
    const struct
    {
        const char *name;
        std::string address;
    } rows[] = {
        {"plain http", cloud.baseUrl() + plainPackage},
        {"local file", "file://" + localPackage},
        {"no scheme", localPackage},
    };
    cloud.setReply("GET", plainPackage, kDownloadPackageReply);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        updater->cleanups = 0;
        LogCapture log;
        downloader->setTarget(QString::fromStdString(row.address));
        downloader->startDownloadUpdate();
        flushDeferredDeletes();
        EXPECT_EQ(updater->cleanups, 1);
        EXPECT_EQ(updater->runs, 0);
        EXPECT_FALSE(QFile::exists(packagePath()));
        EXPECT_TRUE(log.anyContains(QStringLiteral("Package address is not https, not downloaded:")))
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(cloud.requests("GET", plainPackage).empty());
}

TEST_F(UpdateDownload, AbortEndsARunningDownloadOnce)
{
    cloud.setFault("GET", kDownloadPath, TestCloudFault::stalledBody());
    trustTestCa();
    LogCapture log;
    start(cloud.tlsBaseUrl());
    ASSERT_TRUE(cloud.waitForRequest("GET", kDownloadPath).has_value());

    downloader->abortDownload();
    downloader->abortDownload();
    flushDeferredDeletes();
    EXPECT_EQ(log.lines().count(QStringLiteral("Abort download, reply exists")), 1);
    EXPECT_EQ(updater->cleanups, 1);
    EXPECT_EQ(updater->runs, 0);
    EXPECT_FALSE(QFile::exists(packagePath()));
}

} // namespace
