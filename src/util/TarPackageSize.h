#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// How large a gzip-compressed tar package says it unpacks to, read from its
// entry headers without writing anything, and how much an unpacking has
// written so far. A downloaded package is outside input: the headers are
// checked (block checksums, numeric fields, extended records) and anything
// this reader cannot follow reads as unreadable, never as small.
//
// Plain functions of their arguments; any thread. Reading stops as soon as
// the declared total passes the cap, so a package that claims terabytes
// costs no more than one that fits.
class TarPackageSize
{
public:
    enum class Verdict {
        Unreadable, // not a gzip-compressed tar this reader can follow
        WithinCap,
        OverCap,
    };

    struct Reading
    {
        Verdict verdict = Verdict::Unreadable;
        // Bytes the entries declare, up to where reading stopped.
        qint64 declaredBytes = 0;
    };

    // Entry sizes count as declared: the larger of the stored size and, for
    // sparse files, the size they expand to. Reads the device from its
    // current position.
    static Reading declared(QIODevice &package, qint64 capBytes);

    // Bytes of the files under the folder (at any depth, hidden ones too);
    // links count as links, not as what they point to.
    static qint64 writtenBytes(const QString &folder);
};
