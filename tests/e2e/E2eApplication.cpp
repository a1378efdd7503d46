#include "E2eApplication.h"

#include "E2eChildProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUuid>

#include <unistd.h>

namespace {

const char kBundleMacOs[] = "/Quorix Duruv.app/Contents/MacOS";
const char kExecutableName[] = "quorix-duruv";
const char kLogName[] = "qxdebuglog.txt";
// Under the address sanitizer the application starts several times slower.
const int kStartMs = 180000;
const int kStopMs = 30000;
const int kAppPollMs = 200;
// Lines start-up logs once past the single-instance check, and the one a copy
// that found another one running logs.
const char kStartedLine[] = "Starting";
const char kOtherInstanceLine[] = "is already running.";

std::string randomText(const char *alphabet, int length)
{
    const std::string chars(alphabet);
    std::string text;
    for (int i = 0; i < length; ++i)
        text += chars[QRandomGenerator::global()->bounded(int(chars.size()))];
    return text;
}

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

QString quoted(const std::string &value)
{
    return QLatin1Char('"') + QString::fromStdString(value) + QLatin1Char('"');
}

// A file's text from the offset on (all of it when it is shorter now).
QString e2eFileTextFrom(const QString &path, qint64 offset)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    if (f.size() >= offset)
        f.seek(offset);
    return QString::fromUtf8(f.readAll());
}

} // namespace

E2eApplication::Deployment E2eApplication::Deployment::generate()
{
    const char *alnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Deployment d;
    d.apiKey = randomText("0123456789ABCDEF", 29) + ' ';
    d.wordcloudKey = randomText(alnum, 32);
    d.updateKey = randomText(alnum, 32);
    d.clientId = uuid();
    d.clickerToken = randomText(alnum, 15);
    for (std::string &key : d.rolloutKeys)
        key = uuid();
    return d;
}

E2eApplication::E2eApplication(const QString &folder)
    : m_folder(folder)
{
}

E2eApplication::~E2eApplication()
{
    kill();
}

QString E2eApplication::logPath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kLogName);
}

QString E2eApplication::stderrPath() const
{
    return m_folder + QStringLiteral("/app-stderr.log");
}

QString E2eApplication::tempPath() const
{
    return m_folder + QStringLiteral("/tmp");
}

QString E2eApplication::runtimePath() const
{
    return m_folder + QStringLiteral("/runtime");
}

bool E2eApplication::stage(const QString &builtExecutable, const QString &configTemplate, const Cloud &cloud,
                           const Deployment &deployment)
{
    const QString macOs = m_folder + QLatin1String(kBundleMacOs);
    m_executable = macOs + QLatin1Char('/') + QLatin1String(kExecutableName);
    if (!QDir().mkpath(macOs)) {
        m_error = QStringLiteral("cannot make ") + macOs;
        return false;
    }
    QFile::remove(m_executable);
    // A hard link: start-up finds its working folder from the executable's
    // own path, which a symbolic link would lead back to the build.
    if (::link(QFile::encodeName(builtExecutable).constData(), QFile::encodeName(m_executable).constData()) != 0
        && !QFile::copy(builtExecutable, m_executable)) {
        m_error = QStringLiteral("cannot put %1 into the bundle").arg(builtExecutable);
        return false;
    }

    QFile templ(configTemplate);
    if (!templ.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read ") + configTemplate;
        return false;
    }
    QString config = QString::fromUtf8(templ.readAll());
    config.replace(QStringLiteral("@QX_TESTCLOUD_PORT@"), QString::number(cloud.port));
    config.replace(QStringLiteral("@QX_TESTCLOUD_TLS_PORT@"), QString::number(cloud.tlsPort));
    config.replace(QStringLiteral("@QX_TESTCLOUD_CA_FILE@"), QString::fromStdString(cloud.caFile));

    // QSettings INI: every value quoted, so the API key keeps its trailing blank.
    QString ini = QStringLiteral("[cloud]\nauthApiKey=%1\nwordcloudApiKey=%2\nupdateApiKey=%3\ndesktopClientId=%4\n"
                                 "clickerUploadToken=%5\n\n[featureFlags]\nrolloutKeyQA=%6\nrolloutKeyDEV=%7\n"
                                 "rolloutKeyBETA=%8\nrolloutKeyPROD=%9\n")
                      .arg(quoted(deployment.apiKey), quoted(deployment.wordcloudKey), quoted(deployment.updateKey),
                           quoted(deployment.clientId), quoted(deployment.clickerToken),
                           quoted(deployment.rolloutKeys[0]), quoted(deployment.rolloutKeys[1]),
                           quoted(deployment.rolloutKeys[2]), quoted(deployment.rolloutKeys[3]));
    ini += QStringLiteral("serviceUrl=%1\n").arg(quoted(deployment.flagServiceUrl));
    if (!deployment.extraSerialPort.empty())
        ini += QStringLiteral("\n[baseStation]\nextraSerialPort=%1\n").arg(quoted(deployment.extraSerialPort));

    const struct
    {
        QString name;
        QString text;
        QFileDevice::Permissions permissions;
    } files[] = {
        {QStringLiteral("quorix-cloud-config.json"), config, QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        // Only the user may read the keys.
        {QStringLiteral("quorix-deployment.ini"), ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        // Its presence switches the file log on.
        {QLatin1String(kLogName), QString(), QFileDevice::ReadOwner | QFileDevice::WriteOwner},
    };
    for (const auto &f : files) {
        QFile file(m_folder + QLatin1Char('/') + f.name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(f.text.toUtf8()) != f.text.toUtf8().size() || !file.setPermissions(f.permissions)) {
            m_error = QStringLiteral("cannot write ") + file.fileName();
            return false;
        }
    }
    return true;
}

bool E2eApplication::start(const QProcessEnvironment &environment)
{
    m_error.clear();
    m_logStart = QFileInfo(logPath()).size();
    m_stderrStart = QFileInfo(stderrPath()).size();
    QProcessEnvironment env = environment;
    if (!QDir().mkpath(tempPath())) {
        m_error = QStringLiteral("cannot make ") + tempPath();
        return false;
    }
    env.insert(QStringLiteral("TMPDIR"), tempPath());
    // The single-instance guard's lock lives in the runtime folder: one of
    // the case's own, private as a user's is.
    if (!QDir().mkpath(runtimePath())
        || !QFile::setPermissions(runtimePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        m_error = QStringLiteral("cannot make ") + runtimePath();
        return false;
    }
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
    // The web engine refuses to run as root with its sandbox on.
    if (geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(m_folder);
    m_process.setStandardOutputFile(m_folder + QStringLiteral("/app-stdout.log"), QIODevice::Append);
    m_process.setStandardErrorFile(stderrPath(), QIODevice::Append);
    e2eEndWithTheTest(m_process);
    m_process.start(m_executable, {});
    if (!m_process.waitForStarted(kStartMs)) {
        m_error = QStringLiteral("the application did not start: ") + m_process.errorString();
        return false;
    }
    if (waitForStartLine(kStartMs))
        return true;
    kill();
    if (m_error.isEmpty())
        m_error = QStringLiteral("the application did not reach \"%1\" in its log").arg(QLatin1String(kStartedLine));
    return false;
}

bool E2eApplication::waitForStartLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString text = logSinceStart();
        // Only a copy of this case's own can hold the guard of its folder.
        if (text.contains(QLatin1String(kOtherInstanceLine))) {
            m_error = QStringLiteral("the application found a copy of its own still running");
            return false;
        }
        if (text.contains(QLatin1String(kStartedLine)))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForFinished(kAppPollMs);
    }
    return false;
}

void E2eApplication::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kStopMs);
}

void E2eApplication::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStopMs)) {
        kill();
    }
}

bool E2eApplication::terminate(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    return m_process.waitForFinished(timeoutMs);
}

bool E2eApplication::exitedNormally() const
{
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit;
}

int E2eApplication::exitCode() const
{
    return m_process.exitCode();
}

bool E2eApplication::waitForEnd(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

bool E2eApplication::running() const
{
    return m_process.state() != QProcess::NotRunning;
}

QString E2eApplication::log() const
{
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString E2eApplication::logSinceStart() const
{
    return e2eFileTextFrom(logPath(), m_logStart);
}

QString E2eApplication::standardErrorSinceStart() const
{
    return e2eFileTextFrom(stderrPath(), m_stderrStart);
}
