#pragma once
// One running copy of a version for each user and lock folder (the user's
// private folder, see UserPrivateFolder). The copy holds an exclusive lock
// (flock) on lock files of its own in the folder; the kernel lets the lock go
// when the process ends, however it ends, so a crash leaves nothing that
// refuses a later start. Only a file that is a plain file of this user
// counts: what another user or program made under one of the names is passed
// over, never taken for a running copy, and no open of a name waits (a FIFO
// laid there).
//
// The files go by the user id and the key (the version). Each name has a few
// spare forms, for names taken by someone else; a copy locks every form it
// may use, in their order, so two copies never both run even when a name
// taken at one start is free at the next. Used on the GUI thread at start-up;
// not thread-safe.

#include <QString>

#include <vector>

class SingleInstanceLock
{
public:
    enum class Outcome {
        Acquired,       // this copy runs; the lock lasts as long as the object
        AlreadyRunning, // another copy of this user holds the lock
        CannotCheck,    // no lock file could be used: problem() says why
    };

    static constexpr int NAME_FORMS = 4; // the name and its spare forms

    SingleInstanceLock() = default;
    ~SingleInstanceLock(); // lets the lock go
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // Takes the lock for the key in the folder (the user's private folder
    // when empty). Once taken, a second call changes nothing.
    Outcome acquire(const QString &key, const QString &folder = QString());
    bool isHeld() const { return !m_held.empty(); }

    // After CannotCheck: what stood in the way, with the file or folder.
    QString problem() const { return m_problem; }

    // The path of a form of the lock file's name (0: the name itself).
    static QString lockFilePath(const QString &folder, const QString &key, int form);

    // What the instructor reads.
    static QString alreadyRunningText();
    QString cannotCheckText() const;

private:
    enum class FormState { Locked, Taken, NotOurs, Failed };
    FormState lockForm(const QString &path);
    void release();

    std::vector<int> m_held; // descriptors of the locked files
    QString m_folder;
    QString m_problem;
};
