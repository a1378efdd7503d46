// Feeds arbitrary bytes as the word-cloud service's reply body, in both modes.
#include "api/clsVellWordDuruvExchange.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <cstdlib>

static void quietWordCloud(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_wordcloudreply";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        qInstallMessageHandler(quietWordCloud);
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(app)

    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    // Question mode hands the body on as the picture, untouched.
    const clsVellWordDuruvExchange::Reply question = clsVellWordDuruvExchange::parseReply(true, body);
    if (question.image != body)
        std::abort();
    // Word-list mode reads JSON of any shape; it must never fail on it.
    (void)clsVellWordDuruvExchange::parseReply(false, body);
    return 0;
}
