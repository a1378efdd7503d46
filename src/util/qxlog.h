#pragma once
// The logging unit's category, noise test and process-wide switches.

#include <QLoggingCategory>
#include <QMutex>
#include <QString>

class QFile;

const QLoggingCategory &qxCategory();

// True when the message holds one of the platform noise texts that never reach
// a log file.
bool isMsgFilteredOut(const QString &msg);

extern bool bLogFileOn;
extern bool bImageCaptureFilePresent;
extern const QString QX_IMAGECAPTUREFOLDER_NAME;
extern QString qxLogFileName;
extern QMutex qxLogFileMutex;
extern QFile *qxDebugLogFilePtr;
