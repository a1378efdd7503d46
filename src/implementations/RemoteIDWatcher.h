#pragma once
// Reloads the stack's registered remotes when the watched file changes.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class IVoteSessionStack;

class RemoteIDWatcher : public QObject
{
    Q_OBJECT

public:
    RemoteIDWatcher(IVoteSessionStack *stack, QObject *parent);

    // Watches path instead of the file watched so far.
    void addPath(const QString &path);

private slots:
    void notifyFileChanged(QString path);

private:
    IVoteSessionStack *m_voteSessionStack; // not owned
    QString m_path;
    QFileSystemWatcher m_watcher;
};
