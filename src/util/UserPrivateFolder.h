#pragma once
// The folder for files no other local user may reach or plant (the lock files
// of the single-instance guard and of the base stations): the user's runtime
// folder (XDG_RUNTIME_DIR) when it is a folder of this user that only the
// user may enter; otherwise, as the last resort, a folder of the user's own in
// the temporary folder, made owner-only and used only while it stays so. A
// shared temporary folder is never used itself: anyone may lay a file, a link
// or a FIFO under a guessable name there. Every copy of the user with the same
// environment finds the same folder. Any thread; nothing is kept between calls.

#include <QString>

class UserPrivateFolder
{
public:
    // The folder's path, or empty with `problem` (when given) saying why
    // neither folder can be used.
    static QString locate(QString *problem = nullptr);

    // The last resort's path in a temporary folder.
    static QString fallbackIn(const QString &tempFolder);

    // Whether the path names a folder itself (not a link) owned by this user,
    // with no access for anyone else.
    static bool isPrivate(const QString &path);

    UserPrivateFolder() = delete;
};
