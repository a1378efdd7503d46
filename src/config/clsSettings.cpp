#include "config/clsSettings.h"

#include "config/SettingsKeyFile.h"
#include "util/PoolTask.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSettings>
#include <QThreadPool>

namespace {

const QString UserIdPlaceholder = QStringLiteral(":userid:");

// The store holds encrypted secrets: only the user may read it. Created empty
// here when missing, since the platform store keeps an existing file's mode
// when it rewrites it but creates a new one readable by all.
void makeOwnerOnly(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, SettingsKeyFile::OwnerOnly) && !file.exists()) {
            qWarning() << "Cannot create the settings file" << path << file.errorString();
            return;
        }
        file.close();
    }
    if ((file.permissions() & SettingsKeyFile::OthersAndGroup) && !file.setPermissions(SettingsKeyFile::OwnerOnly))
        qWarning() << "Cannot make the settings file private" << path << file.errorString();
}

// The one thread that writes stores out: two writes of a file never run at
// once (other processes are kept off by the store's own lock file). At the
// process's end it finishes what it was given before its state goes.
struct StoreWriter
{
    QThreadPool pool;
    QMutex mutex;
    // Files whose write-out is handed to the writer and not yet begun.
    QSet<QString> waiting;

    StoreWriter() { pool.setMaxThreadCount(1); }
    ~StoreWriter()
    {
        pool.waitForDone();
        TsanAnnotations::acquire(this);
    }
};

StoreWriter &storeWriter()
{
    static StoreWriter writer;
    return writer;
}

// Writes the store's changes out on the writer: the write, its lock file and
// its flush to the disk took the GUI thread 8 to 12 ms as a class ended.
// Stores of one file in this process share what was set and not yet
// written, so the writer's own store writes it, whole (through a file that
// replaces the old one), and reads on the GUI thread see it at once.
void writeOutLater(const QString &path)
{
    StoreWriter &writer = storeWriter();
    {
        const QMutexLocker lock(&writer.mutex);
        if (writer.waiting.contains(path))
            return;
        writer.waiting.insert(path);
    }
    startOnPool(writer.pool, [&writer, path] {
        {
            // Cleared first: a change made while this one writes gets a write of its own.
            const QMutexLocker lock(&writer.mutex);
            writer.waiting.remove(path);
        }
        QSettings store(path, QSettings::NativeFormat);
        store.sync();
        TsanAnnotations::release(&writer);
    });
}

} // namespace

QString clsSettings::ENCRYPT_DECRYPT_KEY;

QString clsSettings::ACCOUNT_USER_LOGIN_USERID = QStringLiteral("Account/AutoLogin/Userid");
QString clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME = QStringLiteral("Account/AutoLogin/:userid:/RememberMe");
QString clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN = QStringLiteral("Account/AutoLogin/:userid:/AccessToken");
QString clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY = QStringLiteral("Account/AutoLogin/:userid:/Key");
QString clsSettings::UI_TOOLBAR_USER_POSITION = QStringLiteral("UI/Toolbar/Position/");
QString clsSettings::UI_MAINWINDOW_POSITION = QStringLiteral("UI/Mainwindow/Position");
QString clsSettings::UI_MAINWINDOW_STATE = QStringLiteral("UI/Mainwindow/State");
QString clsSettings::UI_RESULTSWINDOW_SIZE = QStringLiteral("UI/Resultswindow/Size/");
QString clsSettings::UI_QUIZ_RESULTSWINDOW_SIZE = QStringLiteral("UI/QuizResultswindow/Size/");
QString clsSettings::UI_ROSTERWINDOW_SIZE = QStringLiteral("UI/Rosterwindow/Size/");
QString clsSettings::UI_COMPAREWINDOW_POSITION = QStringLiteral("UI/Comparewindow/Position/");
QString clsSettings::UI_COMPAREWINDOW_SIZE = QStringLiteral("UI/Comparewindow/Size/");
QString clsSettings::UI_QUESTIONIMAGEWINDOW_SIZE = QStringLiteral("UI/QuestionImagewindow/Size/");
QString clsSettings::UI_QUESTIONIMAGEWINDOW_POSITION = QStringLiteral("UI/QuestionImagewindow/Position/");
QString clsSettings::UI_RESULTSWINDOW_RESPONSESTOOLTIPSHOWN = QStringLiteral("UI/Resultswindow/Responsestooltipshown/");
QString clsSettings::UI_REACTIONS_ANCHOR_POSITION = QStringLiteral("UI/ReactionsAnchor/Position/");
QString clsSettings::DESKTOPTIMER_WINODW_POSITION = QStringLiteral("DesktopTimer/Window/Position/");
QString clsSettings::DESKTOPTIMER_TIMESETTING = QStringLiteral("DesktopTimer/TimeSetting/:userid:");
QString clsSettings::DESKTOPTIMER_SHOWSTATE = QStringLiteral("DesktopTimer/ShowState/:userid:");
QString clsSettings::DESKTOPTIMER_RUNSTATE = QStringLiteral("DesktopTimer/RunState/:userid:");
QString clsSettings::DESKTOPTIMER_PAUSESTATE = QStringLiteral("DesktopTimer/PauseState/:userid:");
QString clsSettings::DESKTOPTIMER_EXPANDSTATE = QStringLiteral("DesktopTimer/ExpandState/:userid:");
QString clsSettings::DESKTOPTIMER_SOUND_SETTING_STATE = QStringLiteral("DesktopTimer/SoundSettingState/:userid:");
QString clsSettings::DESKTOPTIMER_ORIGINAL_TIMER_START_VALUE =
    QStringLiteral("DesktopTimer/OriginalTimerStartValue/:userid:");
QString clsSettings::DESKTOPTIMER_CURRENT_TIMER_START_VALUE =
    QStringLiteral("DesktopTimer/CurrentTimerStartValue/:userid:");
QString clsSettings::DESKTOPTIMER_START_TIMESTAMP = QStringLiteral("DesktopTimer/StartTimeStamp/:userid:");
QString clsSettings::DESKTOPTIMER_TOTAL_PAUSED_DURATION = QStringLiteral("DesktopTimer/TotalPausedDuration/:userid:");
QString clsSettings::DESKTOPTIMER_REMAININGTIME_WHEN_PAUSED =
    QStringLiteral("DesktopTimer/RemainingTimeWhenPaused/:userid:");
QString clsSettings::DESKTOPTIMER_CIRCULAR_LOADER_PROGRESS_WHEN_PAUSED =
    QStringLiteral("DesktopTimer/CircularLoaderProgressWhenPaused/:userid:");

clsSettings::clsSettings(QString name, QWidget *parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_crypt(nullptr)
{
    m_settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                               QCoreApplication::applicationName(), this);
    makeOwnerOnly(m_settings->fileName());

    if (ENCRYPT_DECRYPT_KEY.isNull())
        loadEncryptDecryptKey();
    m_crypt.setKey(cipherKey(ENCRYPT_DECRYPT_KEY));
    // The store would write itself out on the GUI thread at the next pass
    // of the event loop: the writer does it instead.
    m_settings->installEventFilter(this);

    qDebug() << "m_settings->fileName()=" << m_settings->fileName();
}

bool clsSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_settings && event->type() == QEvent::UpdateRequest)
        return true;
    return QWidget::eventFilter(watched, event);
}

void clsSettings::store(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    writeOutLater(m_settings->fileName());
}

void clsSettings::loadEncryptDecryptKey()
{
    const SettingsKeyFile keyFile;
    ENCRYPT_DECRYPT_KEY = keyFile.loadOrCreate();
    if (ENCRYPT_DECRYPT_KEY.isNull()) {
        // Never fall back to a guessable key: secrets stored in this run just
        // will not be readable in the next one.
        qWarning() << "No settings key file; stored secrets last for this run only:" << keyFile.path();
        ENCRYPT_DECRYPT_KEY = SettingsKeyFile::newKeyText();
    }
}

// Decimal text to a 32-bit unsigned key; anything else is 0.
unsigned long long clsSettings::cipherKey(const QString &keyText)
{
    bool ok = false;
    const uint key = keyText.toUInt(&ok, 10);
    return ok ? key : 0;
}

QString clsSettings::userKey(const QString &keyTemplate, const QString &userId)
{
    if (keyTemplate.contains(UserIdPlaceholder))
        return QString(keyTemplate).replace(UserIdPlaceholder, userId, Qt::CaseSensitive);
    if (keyTemplate.endsWith(QLatin1Char('/')))
        return keyTemplate + userId;
    return keyTemplate;
}

void clsSettings::setValue(QString key, QString value, bool encrypt)
{
    if (encrypt && !value.isEmpty())
        store(key, m_crypt.encryptToString(value));
    else
        store(key, value);
}

QString clsSettings::getValue(QString key, bool decrypt)
{
    const QString stored = m_settings->value(key, QString()).toString();
    if (decrypt && !stored.isEmpty())
        return m_crypt.decryptToString(stored);
    return stored;
}

void clsSettings::setDirectValue(QString key, QVariant value)
{
    // A window's place saved as it closes is most often where it was: such a
    // write would still rewrite and flush the whole file on the GUI thread.
    if (m_settings->contains(key) && m_settings->value(key) == value)
        return;
    store(key, value);
}

QVariant clsSettings::getDirectValue(QString key, QVariant defaultValue)
{
    return m_settings->value(key, defaultValue);
}
