#pragma once
// Opening a file the application writes beside its bundle (the logs, the
// pictures the debug log keeps) so that nothing someone laid at its name is
// written through: a link (to a file of the user's elsewhere), a FIFO (which
// would hold the writer), a device, a folder or another user's file is
// refused, and the open never waits. A missing file is created owner-only.
// Any thread.

#include <QFile>
#include <QString>

class QPixmap;

class NoLinkFile
{
public:
    // Opens `file` (by its file name) as the mode says: WriteOnly or
    // ReadWrite, with Append or Truncate (a WriteOnly without Append
    // truncates, as QFile does); an existing file is emptied only once it is
    // known to be a plain file of this user's. Below `trustedFolder`, when
    // given, no folder of the path is a link either; without it only the
    // name itself is checked. False, with the file closed, when it cannot be
    // opened so.
    static bool open(QFile &file, QIODevice::OpenMode mode, const QString &trustedFolder = QString());
    // Writes the picture in the format to the path, opened as above (replacing
    // an old picture there); false when it cannot be opened or written.
    static bool savePicture(const QPixmap &picture, const QString &path, const char *format,
                            const QString &trustedFolder = QString());

    NoLinkFile() = delete;
};
