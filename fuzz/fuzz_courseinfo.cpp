// Feeds arbitrary bytes as the course-information reply body, as the class
// information hands it to the course settings (objects only), in every API
// version form it may be given.
#include "api/clsVellCourseSettings.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdint>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_courseinfo";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(app)

    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!doc.isObject())
        return 0;
    clsVellCourseSettings settings;
    settings.handleCourseInfoResponse(9, &doc, true);
    // A second reply over the first keeps or replaces what the first set.
    settings.handleCourseInfoResponse(6, &doc, true);
    (void)settings.toString();
    (void)settings.getBaseFrequency();
    (void)settings.getCourseAttendanceGeolocation();
    return 0;
}
