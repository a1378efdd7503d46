#pragma once
// A copy of the application killed on purpose leaves its single-instance
// segment behind. System V keys keep only 16 bits of the key file's inode, so
// segments left on a machine come to share the key of a later copy's file in
// another folder, and that copy then cannot set its guard ("Not able to check
// if multiple instance are used"). Tests that kill copies remove what those
// copies left, once none of them runs.

#include <QDir>
#include <QSharedMemory>
#include <QString>

inline void removeStaleInstanceSegments(const QString &tempFolder)
{
    const QDir dir(tempFolder);
    for (const QString &name : dir.entryList({QStringLiteral("qipc_sharedmemory_*")}, QDir::Files)) {
        QSharedMemory segment;
        segment.setNativeKey(dir.filePath(name));
        // The last detach removes the segment when nobody else holds it.
        if (segment.attach(QSharedMemory::ReadOnly))
            segment.detach();
    }
}
