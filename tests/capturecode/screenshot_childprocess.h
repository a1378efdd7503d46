#pragma once
// Runs disabled tests of this same program in a child process, on another
// platform than the parent's: an offscreen platform with a screen layout of
// the test's own, or a private X display. The child's own test main gives it
// a private home as well.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

struct ChildTestRun
{
    bool passed = false;
    QString output;
};

struct ChildScreen
{
    QString name;
    QRect geometry;
};

// The child's environment holds no platform of its own: the platform comes
// from its command line.
inline ChildTestRun runChildTests(const QString &filter, const QStringList &platformArgs,
                                  const QByteArray &display = QByteArray())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (display.isEmpty())
        env.remove(QStringLiteral("DISPLAY"));
    else
        env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter};
    args += platformArgs;
    child.start(QCoreApplication::applicationFilePath(), args);
    ChildTestRun run;
    if (!child.waitForStarted(60000) || !child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished(30000);
        run.output = QStringLiteral("child did not finish: ") + QString::fromLocal8Bit(child.readAll());
        return run;
    }
    run.output = QString::fromLocal8Bit(child.readAll());
    // A filter that matched nothing also exits with 0.
    run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                 && run.output.contains(QStringLiteral("[  PASSED  ] 1 test"));
    return run;
}

// Runs one disabled test on the offscreen platform with the given screens.
inline ChildTestRun runChildTestsOnScreens(const QString &filter, const QList<ChildScreen> &screens)
{
    QTemporaryDir dir;
    QJsonArray list;
    for (const ChildScreen &s : screens) {
        list.append(QJsonObject{{QStringLiteral("name"), s.name},
                                {QStringLiteral("x"), s.geometry.x()},
                                {QStringLiteral("y"), s.geometry.y()},
                                {QStringLiteral("width"), s.geometry.width()},
                                {QStringLiteral("height"), s.geometry.height()},
                                {QStringLiteral("logicalDpi"), 96},
                                {QStringLiteral("logicalBaseDpi"), 96},
                                {QStringLiteral("dpr"), 1}});
    }
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("cannot write the screen layout")};
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), list}}).toJson());
    file.close();
    return runChildTests(filter, {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + path});
}
