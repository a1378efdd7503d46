/*
 * Inflates a gzip stream piece by piece and walks the tar headers in it, adding up the sizes they
 * declare until the archive ends, the cap is passed or something cannot be followed.
 * TarPackageSize::declared() runs the zlib loop and hands each inflated piece to TarHeaderWalk,
 * which keeps its place between pieces of any length and skips file data without storing it. Sizes
 * found in extended records wait in the walk until the next ordinary header uses them up.
 * TarPackageSize::writtenBytes() stands apart and sums file sizes on disk.
 */
#include "util/TarPackageSize.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFileInfo>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr qint64 TAR_BLOCK_BYTES = 512;
// Extended (pax) records are a few names and numbers; more is not a package.
constexpr qint64 TAR_PAX_RECORDS_LIMIT_BYTES = 1024 * 1024;
constexpr int TAR_READ_CHUNK_BYTES = 64 * 1024;

// Header fields: offset and length.
constexpr int TAR_SIZE_AT = 124;
constexpr int TAR_NUMBER_LENGTH = 12;
constexpr int TAR_CHECKSUM_AT = 148;
constexpr int TAR_CHECKSUM_LENGTH = 8;
constexpr int TAR_TYPE_AT = 156;
// The old sparse format: the expanded size, and whether extension blocks of
// the sparse map follow the header (and, in each such block, another).
constexpr int TAR_SPARSE_EXTENDED_AT = 482;
constexpr int TAR_SPARSE_REAL_SIZE_AT = 483;
constexpr int TAR_SPARSE_EXTENSION_MORE_AT = 504;

// Gives only the filler after the bytes, not the padded total: 700 bytes leave 188 in their last
// block and need 324 more, while 1024 need none. The outer remainder turns a full block of filler
// into zero.
qint64 tarPadded(qint64 bytes)
{
    return (TAR_BLOCK_BYTES - bytes % TAR_BLOCK_BYTES) % TAR_BLOCK_BYTES;
}

// A numeric header field: octal text (leading blanks, ended by a blank, a
// NUL or the field's end), or big-endian base 256 when its first bit is set.
std::optional<qint64> tarNumber(const unsigned char *field, int length)
{
    qint64 value = 0;
    if (field[0] & 0x80) {
        if (field[0] & 0x40)
            return std::nullopt; // negative
        // The top bit marks the format and the next one the sign, so the number starts with the
        // low six bits.
        value = field[0] & 0x3f;
        for (int i = 1; i < length; ++i) {
            // Tested before the shift, since a larger value would lose its top bits and come out
            // small or negative.
            if (value > (std::numeric_limits<qint64>::max() >> 8))
                return std::nullopt;
            value = (value << 8) | field[i];
        }
        return value;
    }
    int i = 0;
    while (i < length && field[i] == ' ')
        ++i;
    const int digitsFrom = i;
    for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i)
        value = value * 8 + (field[i] - '0'); // at most 12 digits: no overflow
    // A field without digits has no value rather than the value zero, and a stray character after
    // the digits refuses the whole field. "00000001750" and a NUL read as 1000.
    if (i == digitsFrom || (i < length && field[i] != ' ' && field[i] != '\0'))
        return std::nullopt;
    return value;
}

// Digits only: a sign, a blank or an empty text gives no value. The limit is tested before each
// step, so multiplying by ten and adding a digit cannot overflow.
std::optional<qint64> tarDecimal(const QByteArray &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool tarChecksumHolds(const unsigned char *block)
{
    const std::optional<qint64> recorded = tarNumber(block + TAR_CHECKSUM_AT, TAR_CHECKSUM_LENGTH);
    if (!recorded)
        return false;
    // Writers differ on whether the bytes are summed signed or unsigned.
    qint64 unsignedSum = 0;
    qint64 signedSum = 0;
    for (int i = 0; i < TAR_BLOCK_BYTES; ++i) {
        // The checksum was made before its own field was filled in, so the field's eight bytes
        // count as blanks, 256 in all.
        const bool inField = i >= TAR_CHECKSUM_AT && i < TAR_CHECKSUM_AT + TAR_CHECKSUM_LENGTH;
        unsignedSum += inField ? ' ' : block[i];
        signedSum += inField ? ' ' : static_cast<signed char>(block[i]);
    }
    return *recorded == unsignedSum || *recorded == signedSum;
}

// Walks the entry headers of the tar stream it is fed, skipping the data.
class TarHeaderWalk
{
public:
    explicit TarHeaderWalk(qint64 capBytes)
        : m_capBytes(capBytes)
    {
    }

    // Once this is true the verdict is final: feed() and finish() both leave it alone.
    bool decided() const { return m_decided; }
    TarPackageSize::Reading reading() const { return {m_verdict, m_declaredBytes}; }

    // Each round takes what the current part still needs and leaves the rest for the next. Of a
    // first piece of 1000 bytes, 512 fill the header and 488 go to whatever that header announced.
    void feed(const unsigned char *data, qint64 size)
    {
        while (size > 0 && !m_decided) {
            qint64 used = 0;
            switch (m_part) {
            case Part::Header:
            case Part::SparseExtension: {
                // A block may arrive over several calls; it is read only when complete.
                used = std::min<qint64>(size, TAR_BLOCK_BYTES - m_block.size());
                m_block.append(reinterpret_cast<const char *>(data), used);
                if (m_block.size() == TAR_BLOCK_BYTES) {
                    const auto *block = reinterpret_cast<const unsigned char *>(m_block.constData());
                    if (m_part == Part::Header)
                        readHeader(block);
                    else
                        readSparseExtension(block);
                    // Cleared only now, because the reader above works on a pointer into this
                    // buffer.
                    m_block.clear();
                }
                break;
            }
            case Part::PaxRecords:
                used = std::min(size, m_left);
                m_pax.append(reinterpret_cast<const char *>(data), used);
                m_left -= used;
                if (m_left == 0) {
                    readPaxRecords();
                    // The filler is skipped apart from the records so that its bytes never reach
                    // the record parser. If the parser has just decided, the loop ends and this
                    // has no effect.
                    skip(m_paxPadding);
                }
                break;
            case Part::Data:
                used = std::min(size, m_left);
                m_left -= used;
                if (m_left == 0)
                    m_part = Part::Header;
                break;
            }
            data += used;
            size -= used;
        }
    }

    // The stream ended: between two entries is a whole archive whose end
    // marker was left off; anywhere else it was cut short.
    void finish()
    {
        // A last entry whose data or filler is incomplete leaves the walk in Data, so it counts as
        // cut short.
        if (!m_decided)
            decide(m_part == Part::Header && m_block.isEmpty() ? TarPackageSize::Verdict::WithinCap
                                                               : TarPackageSize::Verdict::Unreadable);
    }

private:
    enum class Part { Header, SparseExtension, PaxRecords, Data };

    void decide(TarPackageSize::Verdict verdict)
    {
        m_verdict = verdict;
        m_decided = true;
    }

    // An entry without data goes straight to the next header. Entering Data with nothing left
    // would make feed() take zero bytes for ever.
    void skip(qint64 bytes)
    {
        m_left = bytes;
        m_part = bytes > 0 ? Part::Data : Part::Header;
    }

    void readHeader(const unsigned char *block)
    {
        // This test must come first: a zero block has no checksum digits and would otherwise read
        // as Unreadable.
        if (std::all_of(block, block + TAR_BLOCK_BYTES, [](unsigned char b) { return b == 0; })) {
            decide(TarPackageSize::Verdict::WithinCap); // the end of the archive
            return;
        }
        const std::optional<qint64> headerSize = tarNumber(block + TAR_SIZE_AT, TAR_NUMBER_LENGTH);
        if (!tarChecksumHolds(block) || !headerSize) {
            decide(TarPackageSize::Verdict::Unreadable);
            return;
        }
        const char type = char(block[TAR_TYPE_AT]);
        // Records about the next entry: extended headers, long names.
        const bool aboutNext = type == 'x' || type == 'g' || type == 'L' || type == 'K';
        // A size from an extended record replaces the header's own, whose octal digits cannot
        // express very large files. An entry about the next one uses its own size and leaves the
        // pending values for the entry they belong to.
        const qint64 stored = aboutNext ? *headerSize : m_nextSize.value_or(*headerSize);
        qint64 expanded = stored;
        if (!aboutNext) {
            expanded = std::max(expanded, m_nextRealSize);
            if (type == 'S') {
                const std::optional<qint64> real = tarNumber(block + TAR_SPARSE_REAL_SIZE_AT, TAR_NUMBER_LENGTH);
                if (!real) {
                    decide(TarPackageSize::Verdict::Unreadable);
                    return;
                }
                expanded = std::max(expanded, *real);
            }
            // The pending sizes apply to one entry only; kept longer, they would distort the one
            // after it.
            m_nextSize.reset();
            m_nextRealSize = 0;
        }
        // Written as a subtraction so that a huge size cannot overflow a sum; the total never
        // exceeds the cap while undecided. With a cap of 1000 and 800 counted, 200 more still fits
        // and 201 is over.
        if (expanded > m_capBytes - m_declaredBytes) {
            // The reported total stops at the largest number instead of wrapping round.
            m_declaredBytes = expanded > std::numeric_limits<qint64>::max() - m_declaredBytes
                                  ? std::numeric_limits<qint64>::max()
                                  : m_declaredBytes + expanded;
            decide(TarPackageSize::Verdict::OverCap);
            return;
        }
        m_declaredBytes += expanded;

        if (type == 'x') {
            // Checked before anything is gathered, so m_pax never grows past the limit.
            if (stored > TAR_PAX_RECORDS_LIMIT_BYTES) {
                decide(TarPackageSize::Verdict::Unreadable);
                return;
            }
            m_pax.clear();
            m_paxPadding = tarPadded(stored);
            m_left = stored;
            m_part = stored > 0 ? Part::PaxRecords : Part::Header;
            return;
        }
        // The distance to the next header: 700 stored bytes give 1024. It is kept in a member
        // because extension blocks of a sparse map may come before the data.
        m_dataAfterSparseMap = stored + tarPadded(stored);
        if (type == 'S' && block[TAR_SPARSE_EXTENDED_AT] != 0) {
            m_part = Part::SparseExtension;
            return;
        }
        skip(m_dataAfterSparseMap);
    }

    void readSparseExtension(const unsigned char *block)
    {
        // While the flag is set the part stays SparseExtension, and the next block is read here
        // too.
        if (block[TAR_SPARSE_EXTENSION_MORE_AT] == 0)
            skip(m_dataAfterSparseMap);
    }

    // Records of the form "<length> <key>=<value>\n", the length counting
    // the whole record. The next entry's size and expanded size may be here.
    void readPaxRecords()
    {
        qsizetype at = 0;
        while (at < m_pax.size()) {
            const qsizetype blank = m_pax.indexOf(' ', at);
            // In "20 size=12345678901\n" the blank is at 2, the length 20 covers the newline at
            // 19, and the 16 characters between give the key and its value.
            const std::optional<qint64> length = blank < 0 ? std::nullopt : tarDecimal(m_pax.mid(at, blank - at));
            // The length must reach past the blank and stay inside the buffer before its last byte
            // is looked at. This also makes each round move forward.
            if (!length || *length <= blank - at + 1 || *length > m_pax.size() - at
                || m_pax.at(at + *length - 1) != '\n') {
                decide(TarPackageSize::Verdict::Unreadable);
                return;
            }
            const QByteArray record = m_pax.mid(blank + 1, at + *length - 1 - (blank + 1));
            at += *length;
            const qsizetype equals = record.indexOf('=');
            if (equals < 0) {
                decide(TarPackageSize::Verdict::Unreadable);
                return;
            }
            const QByteArray key = record.left(equals);
            const bool size = key == "size";
            const bool realSize = key == "GNU.sparse.realsize" || key == "GNU.sparse.size";
            // Other keys are passed over, but their records must still be well formed. If a key
            // comes twice, the later value stands.
            if (!size && !realSize)
                continue;
            const std::optional<qint64> value = tarDecimal(record.mid(equals + 1));
            if (!value) {
                decide(TarPackageSize::Verdict::Unreadable);
                return;
            }
            if (size)
                m_nextSize = *value;
            else
                m_nextRealSize = *value;
        }
    }

    const qint64 m_capBytes;
    Part m_part = Part::Header;
    QByteArray m_block;
    QByteArray m_pax;
    // Bytes still to come of the current Data or PaxRecords part; above zero whenever feed()
    // enters either.
    qint64 m_left = 0;
    qint64 m_paxPadding = 0;
    qint64 m_dataAfterSparseMap = 0;
    // Optional because zero is a valid size and must differ from no size given. The expanded size
    // needs no such mark, since zero changes nothing in a maximum.
    std::optional<qint64> m_nextSize;
    qint64 m_nextRealSize = 0;
    qint64 m_declaredBytes = 0;
    bool m_decided = false;
    TarPackageSize::Verdict m_verdict = TarPackageSize::Verdict::Unreadable;
};

} // namespace

TarPackageSize::Reading TarPackageSize::declared(QIODevice &package, qint64 capBytes)
{
    // A negative cap counts as zero, so the first entry that declares a byte is over it.
    TarHeaderWalk walk(std::max<qint64>(capBytes, 0));
    // zlib wants the allocator and input fields set before initialisation; zeros select its own
    // allocator and no input.
    z_stream stream{};
    // 16: a gzip wrapper, as tar's -z expects.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    std::vector<unsigned char> in(TAR_READ_CHUNK_BYTES);
    std::vector<unsigned char> out(TAR_READ_CHUNK_BYTES);
    bool memberEnded = false;
    bool broken = false;
    bool readAny = false;
    while (!walk.decided()) {
        // One chunk of input can fill the output buffer many times, so more is read only when the
        // last chunk is used up.
        if (stream.avail_in == 0) {
            const qint64 read = package.read(reinterpret_cast<char *>(in.data()), qint64(in.size()));
            if (read < 0)
                broken = true;
            if (read <= 0)
                break;
            readAny = true;
            stream.next_in = in.data();
            stream.avail_in = uInt(read);
        }
        // gzip takes members one after another as one stream.
        if (memberEnded) {
            // Done only once more input has arrived. Resetting at the member's end would clear
            // memberEnded and make a complete file look cut short.
            inflateReset(&stream);
            memberEnded = false;
        }
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            // A buffer error with no input left only means that zlib needs more; any other failure
            // ends the reading.
            memberEnded = true;
        } else if (result != Z_OK && !(result == Z_BUF_ERROR && stream.avail_in == 0)) {
            broken = true;
            break;
        }
        walk.feed(out.data(), qint64(out.size() - stream.avail_out));
    }
    inflateEnd(&stream);
    if (!walk.decided()) {
        // A stream that stops inside a gzip member is unreadable even if the tar walk happens to
        // stand between two entries. The bytes counted so far are still reported.
        if (broken || !readAny || !memberEnded)
            return {Verdict::Unreadable, walk.reading().declaredBytes};
        walk.finish();
    }
    return walk.reading();
}

qint64 TarPackageSize::writtenBytes(const QString &folder)
{
    qint64 bytes = 0;
    // Linked folders are not entered. A folder that does not exist gives zero.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The size of a link would be that of its target, so links add nothing.
        if (!info.isSymLink())
            bytes += info.size();
    }
    return bytes;
}
