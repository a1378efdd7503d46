// Feeds arbitrary bytes as the excluded-words reply body.
#include "data/clsExcludedWordMap.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_excludedwordmap";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(app)

    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    clsExcludedWordMap map;
    if (map.parseFromJson(body)) {
        // Every word the body names can be looked up; an absent one reads 0.
        (void)map.getValue(QString::fromUtf8(body.left(32)));
        (void)map.isExcluded(3, QStringLiteral("the"));
    }
    return 0;
}
