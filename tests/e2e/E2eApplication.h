#pragma once
// The application as the run script starts it, for a test of the whole
// application: its bundle-shaped folder (the built executable linked into a
// folder of the test's own), the local-mode cloud configuration and the
// deployment file beside the bundle, the file log switched on, and the
// process started on a given display.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cstdint>
#include <string>

class E2eApplication
{
public:
    // Deployment values of the forms the application checks, made up afresh;
    // the test cloud is given the same.
    struct Deployment
    {
        std::string apiKey;         // 29 upper-case hexadecimal digits and a blank
        std::string wordcloudKey;   // 32 letters and digits
        std::string updateKey;      // 32 letters and digits
        std::string clientId;       // UUID
        std::string clickerToken;   // 15 letters and digits
        std::string rolloutKeys[4]; // UUIDs: QA, DEV, BETA, PROD
        std::string flagServiceUrl;
        std::string extraSerialPort; // the simulated base's pty; empty: none
        static Deployment generate();
    };

    struct Cloud
    {
        std::uint16_t port = 0;
        std::uint16_t tlsPort = 0;
        std::string caFile;
    };

    // `folder` holds the bundle, the two files and the log.
    explicit E2eApplication(const QString &folder);
    ~E2eApplication(); // kills a running copy

    // Links (or copies) the built executable into the folder's bundle and
    // writes the configuration (from the local-mode template) and the
    // deployment file. False with error().
    bool stage(const QString &builtExecutable, const QString &configTemplate, const Cloud &cloud,
               const Deployment &deployment);

    // Starts the application and waits until it is past its single-instance
    // check. Its runtime and temporary folders are the case's own, and the
    // runtime folder holds the single-instance guard's lock: copies run by
    // other cases or by someone on this machine neither keep it out nor see it.
    bool start(const QProcessEnvironment &environment);
    // Kills the process, as a crash would end it.
    void kill();
    // Quits it as the window manager's close of every window would; kills it
    // when it does not end in time.
    void stop();
    bool running() const;
    qint64 processId() const { return m_process.processId(); }
    // Waits for the process to end by itself (a quit from its own windows).
    bool waitForEnd(int timeoutMs);
    // Sends SIGTERM, as a logout does, and waits for the process to end by
    // itself; false when it is still running.
    bool terminate(int timeoutMs);
    // How the last run ended: by itself with its exit code, or by a signal.
    bool exitedNormally() const;
    int exitCode() const;
    QString error() const { return m_error; }

    // The file log, or what it gained since the last start.
    QString log() const;
    QString logSinceStart() const;
    // What the process wrote to its standard error since the last start
    // (a sanitizer's report, a crash's last words).
    QString standardErrorSinceStart() const;
    QString folder() const { return m_folder; }
    // The file log's path in the run's folder.
    QString logPath() const;

private:
    QString tempPath() const;
    QString runtimePath() const;
    QString stderrPath() const;
    bool waitForStartLine(int timeoutMs);

    QString m_folder;
    QString m_executable;
    QProcess m_process;
    qint64 m_logStart = 0;
    qint64 m_stderrStart = 0;
    QString m_error;
};
