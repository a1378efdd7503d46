#pragma once
// The folder for files no other local user may reach or plant (the lock files
// of the single-instance guard and of the base stations): the user's runtime
// folder (XDG_RUNTIME_DIR) when it is a folder of this user that only the
// user may enter; otherwise a folder of the user's own under the user's state
// folder (XDG_STATE_HOME, else ~/.local/state), made owner-only and used only
// while it stays so. Nothing goes by a name in a shared folder such as the
// temporary folder: anyone may make a folder, a link or a FIFO under a
// guessable name there first, and refuse every start. The state folder's
// copy goes by the machine, so that copies on two machines sharing a home
// never hold each other's locks. Every copy of the user with the same
// environment finds the same folder. Any thread; nothing is kept between
// calls.

#include <QString>

class UserPrivateFolder
{
public:
    // The folder's path, or empty with `problem` (when given) saying why
    // neither folder can be used.
    static QString locate(QString *problem = nullptr);

    // The folder used without a private runtime folder; empty when the user
    // has no home folder.
    static QString fallback();

    // Whether the path names a folder itself (not a link) owned by this user,
    // with no access for anyone else.
    static bool isPrivate(const QString &path);

    UserPrivateFolder() = delete;
};
