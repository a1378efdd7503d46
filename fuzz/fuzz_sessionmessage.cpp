// Feeds arbitrary bytes as one binary session message of the class session's
// web socket, then reads the body the way the toolbar does.
#include "api/clsVellSocketJsonParser.h"

#include <QCryptographicHash>
#include <QString>
#include <QtGlobal>

#include <cstdint>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

namespace {

void exercise(const QByteArray &message)
{
    clsVellSocketJsonParser parser;
    const bool valid = parser.parse(message);
    const QStringList resources = parser.resources();
    if (valid && resources.isEmpty())
        abort(); // a sound message names at least one resource
    if (!valid && !parser.doc().isNull())
        abort(); // a fresh parser keeps a body only from a sound message
    for (const QString &key : {QStringLiteral("questionId"), QStringLiteral("attendanceId"), resources.value(0)})
        (void)parser.value(key).toVariant();
    (void)parser.doc().toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    Q_UNUSED(installed)

    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The input as a whole frame.
    exercise(input);
    // The input as the body of a frame whose leader matches it, so the body
    // checks and the body's JSON are reached too.
    const QByteArray leader = "{\"content-type\":\"text/json\",\"Content-Length\":" + QByteArray::number(input.size())
        + ",\"Content-MD5\":\"" + QCryptographicHash::hash(input, QCryptographicHash::Md5).toHex()
        + "\",\"resource\":[\"sessionQuestionEvent\"]}";
    exercise(leader + "\n\n" + input);
    return 0;
}
