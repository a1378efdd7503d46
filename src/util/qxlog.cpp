#include "util/qxlog.h"

#include <QFile>

Q_LOGGING_CATEGORY(qxCategoryObject, "qxCategory", QtDebugMsg)

const QLoggingCategory &qxCategory()
{
    return qxCategoryObject();
}

bool isMsgFilteredOut(const QString &msg)
{
    static const QLatin1String noise[] = {
        QLatin1String("cannot set property Accessible"),
        QLatin1String("Unknown property"),
        QLatin1String("Failed to initialize COM library"),
    };
    for (const auto &n : noise) {
        if (msg.contains(n, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool bLogFileOn = false;
bool bImageCaptureFilePresent = false;
const QString QX_IMAGECAPTUREFOLDER_NAME = QStringLiteral("qxImageCaptures");
QString qxLogFileName;
QMutex qxLogFileMutex;
QFile *qxDebugLogFilePtr = nullptr;
