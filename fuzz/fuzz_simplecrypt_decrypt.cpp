// Stored settings values are outside input: feed arbitrary bytes to both
// decryption entry points, as byte form and as text form.
#include "config/SimpleCrypt.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

SimpleCrypt &cipher()
{
    static int argc = 1;
    static char arg0[] = "fuzz_simplecrypt_decrypt";
    static char *argv[] = {arg0, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietHandler);
        return new QApplication(argc, argv);
    }();
    (void)app;
    static SimpleCrypt *crypt = new SimpleCrypt(0x0123456789ABCDEFULL);
    return *crypt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SimpleCrypt &crypt = cipher();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QByteArray plain = crypt.decryptToByteArray(bytes);
    if (!plain.isEmpty() && crypt.lastError() != SimpleCrypt::ErrorNoError)
        std::abort(); // a failure must never hand back data

    (void)crypt.decryptToString(QString::fromLatin1(bytes));
    (void)crypt.decryptToByteArray(QString::fromUtf8(bytes));
    return 0;
}
