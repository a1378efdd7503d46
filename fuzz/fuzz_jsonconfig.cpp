// Feeds arbitrary bytes as the JSON configuration file.
#include "config/clsApplicationJSONConfigSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QCoreApplication keeps references to argc and argv for its whole life, so both are static
    // like the application itself, which is built once and reused by later inputs.
    static int argc = 1;
    static char name[] = "fuzz_jsonconfig";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    static QTemporaryDir dir;
    Q_UNUSED(app)

    const QString path = dir.path() + clsApplicationJSONConfigSettings::JSON_CONFIG_FILENAME;
    // The path is the same for every input; Truncate stops a shorter input from keeping the tail
    // of a longer one.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    f.close();

    clsApplicationJSONConfigSettings reader;
    reader.parseAndApplySettingsFromFile(path);
    return 0;
}
