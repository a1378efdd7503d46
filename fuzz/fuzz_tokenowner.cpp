// Feeds arbitrary bytes as the profile answer that names whose the page's
// access token is.
#include "api/clsAccessTokenOwnerLookup.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdint>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_tokenowner";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(app)

    const QString userId = clsAccessTokenOwnerLookup::userIdOfProfile(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    // A user id is never blank: an answer naming only blanks names nobody.
    if (!userId.isEmpty() && userId.trimmed().isEmpty())
        __builtin_trap();
    return 0;
}
