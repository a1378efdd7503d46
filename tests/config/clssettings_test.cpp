#include "config/AppSettings.h"
#include "config/QuorixVariables.h"
#include "config/SettingsKeyFile.h"
#include "config/SimpleCrypt.h"
#include "config/clsSettings.h"

#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMetaObject>
#include <QPoint>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace {

constexpr QFileDevice::Permissions OwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions GroupAndOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther;

const QString InvalidCipher = QStringLiteral("Invalid version or not a cyphertext.");

QFileDevice::Permissions modeOf(const QString &path)
{
    return QFileInfo(path).permissions() & (OwnerReadWrite | QFileDevice::ExeOwner | GroupAndOthers);
}

QString userStoreFileName()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName())
        .fileName();
}

// Each test starts with a known key text and without the keys it writes, and
// leaves the process-wide key text as it found it.
class ClsSettingsTest : public ::testing::Test
{
protected:
    static constexpr const char *Group = "SettingsStoreTest";

    void SetUp() override
    {
        m_savedKeyText = clsSettings::ENCRYPT_DECRYPT_KEY;
        clsSettings::ENCRYPT_DECRYPT_KEY = QStringLiteral("20250611");
        clearGroup();
    }
    void TearDown() override
    {
        clearGroup();
        clsSettings::ENCRYPT_DECRYPT_KEY = m_savedKeyText;
    }
    static QString key(const char *name)
    {
        return QStringLiteral("%1/%2").arg(QLatin1String(Group), QLatin1String(name));
    }

private:
    void clearGroup()
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                      QCoreApplication::applicationName());
        raw.remove(QLatin1String(Group));
    }
    QString m_savedKeyText;
};

} // namespace

TEST(ClsSettingsKeys, UserIdIsPlacedIntoTheTemplate)
{
    const struct
    {
        QString keyTemplate;
        QString expected;
    } cases[] = {
        {clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, QStringLiteral("Account/AutoLogin/12345/AccessToken")},
        {clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, QStringLiteral("Account/AutoLogin/12345/Key")},
        {clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME, QStringLiteral("Account/AutoLogin/12345/RememberMe")},
        {clsSettings::UI_TOOLBAR_USER_POSITION, QStringLiteral("UI/Toolbar/Position/12345")},
        {clsSettings::UI_COMPAREWINDOW_SIZE, QStringLiteral("UI/Comparewindow/Size/12345")},
        {clsSettings::DESKTOPTIMER_WINODW_POSITION, QStringLiteral("DesktopTimer/Window/Position/12345")},
        {clsSettings::DESKTOPTIMER_START_TIMESTAMP, QStringLiteral("DesktopTimer/StartTimeStamp/12345")},
        {clsSettings::ACCOUNT_USER_LOGIN_USERID, QStringLiteral("Account/AutoLogin/Userid")},
        {clsSettings::UI_MAINWINDOW_POSITION, QStringLiteral("UI/Mainwindow/Position")},
        {QStringLiteral("A/:userid:/B/:userid:"), QStringLiteral("A/12345/B/12345")},
        {QStringLiteral("A/:USERID:"), QStringLiteral("A/:USERID:")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clsSettings::userKey(c.keyTemplate, QStringLiteral("12345")), c.expected)
            << c.keyTemplate.toStdString();
}

TEST_F(ClsSettingsTest, EncryptedValueIsStoredAsCipherTextAndReadBack)
{
    clsSettings settings;
    settings.setValue(key("token"), QStringLiteral("eyJ0b2tlbiI6MX0"), true);

    EXPECT_EQ(settings.getValue(key("token"), true), QStringLiteral("eyJ0b2tlbiI6MX0"));
    const QString raw = settings.getValue(key("token"));
    EXPECT_NE(raw, QStringLiteral("eyJ0b2tlbiI6MX0"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+=*$")).match(raw).hasMatch()) << raw.toStdString();
    const QByteArray bytes = QByteArray::fromBase64(raw.toLatin1());
    ASSERT_GE(bytes.size(), 3);
    EXPECT_EQ(bytes.at(0), char(3));
    SimpleCrypt cipher(20250611ULL);
    EXPECT_EQ(cipher.decryptToString(raw), QStringLiteral("eyJ0b2tlbiI6MX0"));
}

TEST_F(ClsSettingsTest, EmptyValueIsStoredPlainAndReadWithoutDecrypting)
{
    clsSettings settings;
    LogCapture warnings(LogCapture::Warnings);
    settings.setValue(key("empty"), QString(), true);
    EXPECT_EQ(settings.getDirectValue(key("empty"), QStringLiteral("absent")).toString(), QString());
    EXPECT_EQ(settings.getValue(key("empty"), true), QString());
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('|')).toStdString();
}

TEST_F(ClsSettingsTest, PlainValueReadWithDecryptIsEmpty)
{
    clsSettings settings;
    settings.setValue(key("plain"), QStringLiteral("plainvalue"));
    LogCapture warnings(LogCapture::Warnings);
    EXPECT_EQ(settings.getValue(key("plain"), true), QString());
    EXPECT_EQ(warnings.lines(), QStringList{InvalidCipher});
    EXPECT_EQ(settings.getValue(key("plain")), QStringLiteral("plainvalue"));
}

TEST_F(ClsSettingsTest, MissingKeysGiveEmptyTextOrTheDefault)
{
    clsSettings settings;
    LogCapture warnings(LogCapture::Warnings);
    EXPECT_EQ(settings.getValue(key("absent")), QString());
    EXPECT_EQ(settings.getValue(key("absent"), true), QString());
    EXPECT_EQ(settings.getDirectValue(key("absent"), QPoint(7, 9)).toPoint(), QPoint(7, 9));
    EXPECT_TRUE(warnings.lines().isEmpty());
}

TEST_F(ClsSettingsTest, DirectValuesKeepTheirTypeAcrossStores)
{
    const QVariant values[] = {QPoint(120, -40), QSize(640, 480), QByteArray("\x01\x00geometry", 10), 300, true};
    {
        clsSettings writer;
        for (int i = 0; i < int(std::size(values)); ++i)
            writer.setDirectValue(key("direct") + QString::number(i), values[i]);
    }
    clsSettings reader;
    for (int i = 0; i < int(std::size(values)); ++i)
        EXPECT_EQ(reader.getDirectValue(key("direct") + QString::number(i)), values[i]) << i;
    // Integers written direct read back as text.
    EXPECT_EQ(reader.getValue(key("direct3")), QStringLiteral("300"));
}

// The file is replaced whole at each write; its inode tells whether it was.
static ino_t storeFileInode()
{
    struct stat info = {};
    return ::stat(QFile::encodeName(userStoreFileName()).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(ClsSettingsTest, ADirectValueWrittenAgainUnchangedLeavesTheFileAlone)
{
    {
        clsSettings first;
        first.setDirectValue(key("place"), QPoint(120, -40));
    }
    const ino_t written = storeFileInode();
    ASSERT_NE(written, ino_t(0));
    {
        clsSettings again;
        again.setDirectValue(key("place"), QPoint(120, -40));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(storeFileInode(), written) << "the unchanged place rewrote the settings file";
    {
        clsSettings moved;
        moved.setDirectValue(key("place"), QPoint(121, -40));
    }
    EXPECT_NE(storeFileInode(), written) << "a new place did not reach the settings file";
    EXPECT_EQ(clsSettings().getDirectValue(key("place")).toPoint(), QPoint(121, -40));
}

TEST_F(ClsSettingsTest, AValueIsReadAtOnceAndWrittenOutWhileTheGuiThreadGoesOn)
{
    // Another holder of the store's lock keeps its write waiting; it lets go
    // once the GUI thread has run its next event, or when the wait runs out.
    clsSettings settings;
    const QString path = userStoreFileName();
    std::mutex mutex;
    std::condition_variable changed;
    bool guiWentOn = false;
    bool heldUntilTheWaitRanOut = false;
    QLockFile lock(path + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.lock()) << "the store's lock was not taken";
    std::thread holder([&] {
        std::unique_lock<std::mutex> guard(mutex);
        heldUntilTheWaitRanOut =
            !changed.wait_for(guard, std::chrono::milliseconds(kWaitMs), [&] { return guiWentOn; });
        lock.unlock();
    });

    settings.setDirectValue(key("place"), QPoint(7, 9));
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            ran = true;
            const std::lock_guard<std::mutex> guard(mutex);
            guiWentOn = true;
            changed.notify_all();
        },
        Qt::QueuedConnection);
    EXPECT_TRUE(waitUntil([&] { return ran; }, 2 * kWaitMs));
    holder.join();
    EXPECT_FALSE(heldUntilTheWaitRanOut) << "the GUI thread waited for the settings file's lock";
    // Read only now: a read while the writer holds the store waits for it, and
    // on a slow machine the writer may already have begun.
    EXPECT_EQ(settings.getDirectValue(key("place")).toPoint(), QPoint(7, 9)) << "not read back";

    const auto written = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("place=@Point(7 9)");
    };
    EXPECT_TRUE(waitUntil(written)) << "the value never reached the settings file";
    EXPECT_EQ(clsSettings().getDirectValue(key("place")).toPoint(), QPoint(7, 9));
}

TEST_F(ClsSettingsTest, KeyTextDerivesA32BitKeyOrZero)
{
    const struct
    {
        QString keyText;
        unsigned long long expectedKey;
    } cases[] = {
        {QStringLiteral("0"), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("12ab"), 0},
        {QStringLiteral("4294967296"), 0},
        {QStringLiteral("-1"), 0},
        {QStringLiteral("4294967295"), 4294967295ULL},
        {QStringLiteral("77"), 77},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyText.toStdString());
        clsSettings::ENCRYPT_DECRYPT_KEY = c.keyText;
        clsSettings settings;
        settings.setValue(key("secret"), QStringLiteral("s3cret-key"), true);
        EXPECT_EQ(settings.getValue(key("secret"), true), QStringLiteral("s3cret-key"));
        SimpleCrypt expected(c.expectedKey);
        EXPECT_EQ(expected.decryptToString(settings.getValue(key("secret"))), QStringLiteral("s3cret-key"));
    }
}

TEST_F(ClsSettingsTest, ValueWrittenUnderAnotherKeyTextReadsEmptyAndStays)
{
    QString stored;
    {
        clsSettings settings;
        // The 16-bit checksum lets a wrong key pass about once in 65,536
        // random first bytes: write again until key 99 rejects the text.
        SimpleCrypt wrongKey(99ULL);
        for (int attempt = 0; attempt < 8 && (stored.isEmpty() || !wrongKey.decryptToString(stored).isEmpty());
             ++attempt) {
            settings.setValue(key("token"), QStringLiteral("token-value"), true);
            stored = settings.getValue(key("token"));
        }
        ASSERT_TRUE(wrongKey.decryptToString(stored).isEmpty());
    }
    clsSettings::ENCRYPT_DECRYPT_KEY = QStringLiteral("99");
    clsSettings other;
    LogCapture warnings(LogCapture::Warnings);
    EXPECT_EQ(other.getValue(key("token"), true), QString());
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('|')).toStdString();
    // Not removed: the same cipher text is still there.
    EXPECT_EQ(other.getValue(key("token")), stored);
}

TEST_F(ClsSettingsTest, ConstructionLogsTheStoreFileName)
{
    LogCapture log(LogCapture::Typed);
    clsSettings settings;
    EXPECT_TRUE(log.has(qPrintable(QStringLiteral("debug m_settings->fileName()= \"%1\"").arg(userStoreFileName()))))
        << log.lines().join(QLatin1Char('|')).toStdString();
}

TEST_F(ClsSettingsTest, SettingsFileIsPrivateToTheUser)
{
    const QString path = userStoreFileName();
    // A store file left readable by others is tightened too.
    QFile::setPermissions(path, OwnerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    {
        clsSettings settings;
        settings.setValue(key("token"), QStringLiteral("token-value"), true);
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(modeOf(path), OwnerReadWrite);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(Group));
}

TEST_F(ClsSettingsTest, NewSettingsFileIsCreatedPrivate)
{
    const QString path = userStoreFileName();
    QFile::remove(path);
    {
        clsSettings settings;
        settings.setValue(key("token"), QStringLiteral("token-value"), true);
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(modeOf(path), OwnerReadWrite);
}

TEST_F(ClsSettingsTest, KeyFileIsCreatedPrivateAndReused)
{
    const QString keyPath = SettingsKeyFile::defaultPath();
    ASSERT_FALSE(keyPath.isEmpty());
    QFile::remove(keyPath);

    clsSettings::ENCRYPT_DECRYPT_KEY = QString();
    auto first = std::make_unique<clsSettings>();
    const QString created = clsSettings::ENCRYPT_DECRYPT_KEY;
    ASSERT_TRUE(QFileInfo::exists(keyPath));
    EXPECT_EQ(modeOf(keyPath), OwnerReadWrite);
    bool ok = false;
    EXPECT_NE(created.toUInt(&ok, 10), 0u);
    EXPECT_TRUE(ok) << created.toStdString();
    QFile file(keyPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll().trimmed()), created);
    first->setValue(key("token"), QStringLiteral("token-value"), true);
    first.reset();

    // A later run: the key text is loaded again, from the same file.
    clsSettings::ENCRYPT_DECRYPT_KEY = QString();
    clsSettings second;
    EXPECT_EQ(clsSettings::ENCRYPT_DECRYPT_KEY, created);
    EXPECT_EQ(second.getValue(key("token"), true), QStringLiteral("token-value"));
}

TEST(SettingsKeyFile, FreshKeysAreNonZero32BitDecimals)
{
    for (int i = 0; i < 100; ++i) {
        bool ok = false;
        const QString text = SettingsKeyFile::newKeyText();
        EXPECT_NE(text.toUInt(&ok, 10), 0u);
        EXPECT_TRUE(ok) << text.toStdString();
    }
}

TEST(SettingsKeyFile, LooseFileIsTightenedAndItsTextKept)
{
    const QString path = QFileInfo(SettingsKeyFile::defaultPath()).absolutePath() + QStringLiteral("/loose.key");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("  123456 \n");
    file.close();
    QFile::setPermissions(path, OwnerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    EXPECT_EQ(SettingsKeyFile(path).loadOrCreate(), QStringLiteral("123456"));
    EXPECT_EQ(modeOf(path), OwnerReadWrite);
    QFile::remove(path);
}

// A damaged file would derive key 0, which anyone can guess: it is replaced
// by a fresh private key instead.
TEST(SettingsKeyFile, DamagedFileIsReplacedWithAFreshKey)
{
    const QString path = QFileInfo(SettingsKeyFile::defaultPath()).absolutePath() + QStringLiteral("/damaged.key");
    const QByteArray contents[] = {"", "\n", "0", "00\n", "abc", "12ab", "4294967296", "-1"};
    for (const QByteArray &content : contents) {
        SCOPED_TRACE(content.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        QFile::setPermissions(path, OwnerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther);

        LogCapture warnings(LogCapture::Warnings);
        const QString text = SettingsKeyFile(path).loadOrCreate();
        EXPECT_TRUE(SettingsKeyFile::isUsableKeyText(text)) << text.toStdString();
        EXPECT_TRUE(warnings.anyContains(QStringLiteral("The settings key file is damaged")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLatin1(file.readAll().trimmed()), text);
        file.close();
        EXPECT_EQ(modeOf(path), OwnerReadWrite);
        // The next run keeps the new key.
        EXPECT_EQ(SettingsKeyFile(path).loadOrCreate(), text);
    }
    QFile::remove(path);
}

TEST(SettingsKeyFile, UnusablePlaceGivesNullText)
{
    LogCapture warnings(LogCapture::Warnings);
    EXPECT_TRUE(SettingsKeyFile(QStringLiteral("/dev/null/settings.key")).loadOrCreate().isNull());
    EXPECT_FALSE(warnings.lines().isEmpty());
}

class AppSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_store = std::make_unique<AppSettings>(m_ids.OrganizationIdentifier, m_ids.ApplicationFolderName);
    }
    void TearDown() override
    {
        m_store->remove(AppSettings::AppNapKeyName);
        m_store->remove(QStringLiteral("skipVersion9.9.9"));
    }
    QuorixVariables m_ids;
    std::unique_ptr<AppSettings> m_store;
};

TEST_F(AppSettingsTest, IsNapAppOnReadsTheStoredBoolean)
{
    m_store->remove(AppSettings::AppNapKeyName);
    EXPECT_FALSE(m_store->isNapAppOn());
    const struct
    {
        QVariant stored;
        bool expected;
    } cases[] = {{true, true}, {false, false}, {QStringLiteral("true"), true}, {QStringLiteral("false"), false}};
    for (const auto &c : cases) {
        m_store->setValue(AppSettings::AppNapKeyName, c.stored);
        EXPECT_EQ(m_store->isNapAppOn(), c.expected) << c.stored.toString().toStdString();
    }
}

TEST_F(AppSettingsTest, SkippingAVersionTwiceLeavesOneEntry)
{
    const QString skipKey = QStringLiteral("skipVersion%1").arg(QStringLiteral("9.9.9"));
    for (int i = 0; i < 2; ++i) {
        if (!m_store->contains(skipKey))
            m_store->setValue(skipKey, QStringLiteral("yes"));
    }
    m_store->sync();

    AppSettings reread(m_ids.OrganizationIdentifier, m_ids.ApplicationFolderName);
    const QStringList skipKeys = reread.allKeys().filter(QRegularExpression(QStringLiteral("^skipVersion")));
    EXPECT_EQ(skipKeys, QStringList{skipKey});
    EXPECT_EQ(reread.value(skipKey).toString(), QStringLiteral("yes"));
}

TEST_F(AppSettingsTest, LivesInItsOwnFile)
{
    EXPECT_NE(m_store->fileName(), userStoreFileName());
    EXPECT_TRUE(m_store->fileName().contains(QStringLiteral("quorix-cloud"))) << m_store->fileName().toStdString();
}
