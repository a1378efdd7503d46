// Feeds arbitrary bytes to the course settings reader as a course's
// SessionData/config.csv, then writes the settings back out.
#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void silent(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Harness
{
    Harness()
    {
        static int argc = 1;
        static char name[] = "fuzz_quorixsettings_csv";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        qInstallMessageHandler(silent);
        variables = new QuorixVariables(app);
        coursePath = dir.path() + QStringLiteral("/Course");
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        configPath = coursePath + QStringLiteral("/SessionData/config.csv");
    }

    QCoreApplication *app = nullptr;
    QTemporaryDir dir;
    QString coursePath;
    QString configPath;
    QuorixVariables *variables = nullptr;
};

Harness &harness()
{
    static Harness h;
    return h;
}

// An odd first byte turns each following line into a well-formed line for a
// known name (the line's first byte picks it), so the texts reach every
// setting's rule and conversion without the fuzzer having to find the names.
QByteArray fileContent(const QuorixSettings &settings, const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    if (raw.isEmpty() || (raw.at(0) & 1) == 0)
        return raw;

    QStringList names = settings.allKeys();
    names << QStringLiteral("COURSENAME") << QStringLiteral("SESSIONNAME") << QStringLiteral("timer");
    QByteArray out;
    const QList<QByteArray> lines = raw.mid(1).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const QString &name = names.at(uchar(line.at(0)) % names.size());
        out += '"' + name.toUtf8() + "\",\"" + line.mid(1) + "\"\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Harness &h = harness();
    QuorixSettings settings(h.variables, nullptr);
    {
        QFile f(h.configPath);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(fileContent(settings, data, size));
    }

    int updates = 0;
    QObject::connect(&settings, &QuorixSettings::settingsUpdatedSignal, [&updates](bool, bool) { ++updates; });

    settings.setCurrentCoursePath(h.coursePath);
    QFile again(h.configPath);
    const bool loaded = settings.loadConfig(again);
    // Every completed read reports itself exactly once.
    if (!loaded || updates != 2)
        abort();

    // Writing back whatever was read must work too.
    if (!settings.savePersistence(h.coursePath))
        abort();
    return 0;
}
