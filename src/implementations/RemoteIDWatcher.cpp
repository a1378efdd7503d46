/*
 * Ties one watched file to the vote session stack: a change reported by the file system watcher
 * triggers a full reload of the registered remotes.
 */
#include "implementations/RemoteIDWatcher.h"

#include "interfaces/IVoteSessionStack.h"

RemoteIDWatcher::RemoteIDWatcher(IVoteSessionStack *stack, QObject *parent)
    : QObject(parent)
    , m_voteSessionStack(stack)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &RemoteIDWatcher::notifyFileChanged);
}

void RemoteIDWatcher::addPath(const QString &path)
{
    // m_path is empty before the first call, so there is nothing to remove. Passing an empty path
    // later just ends the watching.
    if (!m_path.isEmpty())
        m_watcher.removePath(m_path);
    m_path = path;
    if (!m_path.isEmpty())
        m_watcher.addPath(m_path);
}

void RemoteIDWatcher::notifyFileChanged(QString)
{
    // The path argument isn't needed, since at most one file is watched at a time.
    m_voteSessionStack->loadRegisteredRemotes();
}
