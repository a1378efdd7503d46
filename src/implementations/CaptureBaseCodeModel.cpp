/*
 * Gives students short letter codes and uses those codes to tie remotes to students. initialize
 * builds and shuffles the codes, insertStudent hands them out in list order, and registerRemote
 * turns a code back into its student. The ties can be written to a CSV file and loaded again;
 * after loading, students need codes from insertStudent before checkAlreadyRegistered can announce
 * them. m_events may be null, in which case only the maps change.
 */
#include "implementations/CaptureBaseCodeModel.h"

#include "interfaces/IVoteEvents.h"
#include "util/qxlog.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>

namespace {
constexpr unsigned int kCodeModelLetters = 5; // A to E
constexpr unsigned int kCodeModelMinLength = 2;
const char *const kCodeModelFolder = "SessionData";
const char *const kCodeModelFile = "RemoteID.csv";
const QChar kCodeModelDeletionLetter = QLatin1Char('D');

// Compiled once, on first use. The whole line must match, as "#0A1B2C3D","jdoe" does; an empty
// student identifier does not.
const QRegularExpression &codeModelLinePattern()
{
    // Upper-case identifier only; the student identifier may hold anything.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\"#[0-9A-F]{8}\",\".+\"")));
    return pattern;
}
} // namespace

CaptureBaseCodeModel::CaptureBaseCodeModel(IVoteEvents *events, QObject *parent)
    : QObject(parent)
    , m_events(events)
{
}

CaptureBaseCodeModel::~CaptureBaseCodeModel()
{
    clearData();
}

// A code has 5 choices for its first letter and 4 for each later one, so i + 1 letters give 5 *
// 4^i codes. For 30 students the loop sees 5, 20, 80 and stops with length 3. createCodes appends,
// so m_codes must be empty beforehand for the codes to stay unique.
void CaptureBaseCodeModel::initialize(unsigned int numberOfStudents)
{
    qCDebug(qxCategory) << "total students" << numberOfStudents;
    unsigned int i = 0;
    quint64 c = 0;
    do {
        c = static_cast<quint64>(kCodeModelLetters * std::pow(4.0, static_cast<double>(i)));
        ++i;
    } while (c < numberOfStudents);
    qCDebug(qxCategory) << "lenght of codes" << i;
    m_codeLength = std::max(i, kCodeModelMinLength);
    createCodes(m_codeLength);
    shuffleCodes();
    // clearData leaves this counter alone, so the restart has to happen here.
    m_nextCode = 0;
}

// Counts through all 5^length letter strings by reading n as a base-5 number: for length 2, n = 7
// gives C (7 % 5 = 2), then B, so "CB". Length 3 tries 125 strings and keeps 80.
void CaptureBaseCodeModel::createCodes(const unsigned int &length)
{
    qCDebug(qxCategory) << "n = " << length;
    quint64 total = 1;
    for (unsigned int k = 0; k < length; ++k)
        total *= kCodeModelLetters;

    unsigned int valid = 0;
    std::string candidate(length, 'A');
    for (quint64 n = 0; n < total; ++n) {
        // The first letter changes fastest: AA, BA, CA, DA, EA, AB, ...
        quint64 rest = n;
        for (unsigned int k = 0; k < length; ++k) {
            candidate[k] = static_cast<char>('A' + rest % kCodeModelLetters);
            rest /= kCodeModelLetters;
        }
        qCDebug(qxCategory) << "generated code #" << n << ":" << candidate.c_str();
        valid += validateCode(candidate.c_str(), length);
    }
    qCDebug(qxCategory) << "number of generated valid codes:" << valid;
}

// Rejects equal neighbours only: "ABA" passes, "AAB" does not. A valid code is also appended to
// m_codes, and the returned 1 or 0 feeds the caller's count.
unsigned int CaptureBaseCodeModel::validateCode(const char *candidate, const unsigned int &length)
{
    for (unsigned int k = 1; k < length; ++k) {
        if (candidate[k] == candidate[k - 1]) {
            qCDebug(qxCategory) << "code:" << candidate << "is NOT VALID";
            return 0;
        }
    }
    qCDebug(qxCategory) << "code:" << candidate << "is Valid";
    m_codes.append(QString::fromLatin1(candidate, static_cast<qsizetype>(length)));
    return 1;
}

void CaptureBaseCodeModel::shuffleCodes()
{
    const qsizetype n = m_codes.size();
    if (n < 2)
        return;
    std::random_device device("/dev/urandom");
    std::mt19937 generator(device());
    // Fisher-Yates shuffle: position p is swapped with a random one from p to the end, and j = 0
    // leaves it in place.
    for (qsizetype p = 0; p + 1 < n; ++p) {
        std::uniform_int_distribution<qsizetype> pick(0, n - 1 - p);
        const qsizetype j = pick(generator);
        if (j != 0)
            m_codes.swapItemsAt(p, p + j);
    }
}

QString CaptureBaseCodeModel::insertStudent(CardData &card, bool &alreadyHeld)
{
    // Must be read before the insert below, which would make it true for everyone. Students loaded
    // from the file count as held.
    alreadyHeld = m_students.contains(card.getId());
    if (m_nextCode >= static_cast<unsigned int>(m_codes.size())) {
        // Every code is handed out: the student stays without a code.
        qCDebug(qxCategory) << "No code left for student" << card.getId();
        return QString();
    }
    const QString code = m_codes.at(m_nextCode);
    // Set before the card is stored, so the copy in m_students carries the code. A student
    // inserted twice uses up a second code, and both then lead to that student.
    card.setCode(code);
    ++m_nextCode;
    m_codeToStudent.insert(code, card.getId());
    m_studentToCode.insert(card.getId(), code);
    if (alreadyHeld)
        qCDebug(qxCategory) << "Already registered student";
    m_students.insert(card.getId(), card);
    return code;
}

// Also true for codes not yet handed out.
bool CaptureBaseCodeModel::checkCode(const QString &code)
{
    return m_codes.contains(code);
}

void CaptureBaseCodeModel::insertVote(QClickerID clickerId, QVoteAnswer answer)
{
    qCDebug(qxCategory) << "in capture base code model" << clickerId << answer;
    m_capturedVotes.insert(clickerId, answer);
    qCDebug(qxCategory) << "Code matched" << answer;
    if (m_events)
        m_events->captureRemoteID(answer, clickerId);
}

// Only raises the event; unlike insertVote it records nothing.
void CaptureBaseCodeModel::captureRemoteID(const QString &code, const QString &clickerId)
{
    if (m_events)
        m_events->captureRemoteID(code, clickerId);
}

// Keeps remotes and students one to one. If a student with remote R1 registers R2, the events are
// unregisterRemote(R1), then registerRemote for R2. Unknown codes are ignored.
void CaptureBaseCodeModel::registerRemote(const QString &code, const QString &clickerId)
{
    const auto owner = m_codeToStudent.constFind(code);
    if (owner == m_codeToStudent.constEnd())
        return;
    const QString student = owner.value();
    if (m_registeredRemotes.contains(clickerId))
        unregister(clickerId);
    // A student never keeps two remotes.
    for (auto it = m_registeredRemotes.cbegin(); it != m_registeredRemotes.cend(); ++it) {
        if (it.value() == student) {
            // Copied because unregister erases the entry the key lives in. The iterator is invalid
            // after that, hence the break.
            const QClickerID previous = it.key();
            unregister(previous);
            break;
        }
    }
    m_registeredRemotes.insert(clickerId, student);
    if (m_events)
        m_events->registerRemote(code, clickerId);
    m_capturedVotes.remove(clickerId);
}

// Skips the unregister steps, so a tie that already exists can be announced without first being
// dissolved.
void CaptureBaseCodeModel::preRegisterRemote(const QString &code, const QString &clickerId)
{
    const auto owner = m_codeToStudent.constFind(code);
    if (owner == m_codeToStudent.constEnd())
        return;
    m_registeredRemotes.insert(clickerId, owner.value());
    if (m_events)
        m_events->registerRemote(code, clickerId);
    m_capturedVotes.remove(clickerId);
}

void CaptureBaseCodeModel::unregister(const QClickerID &clickerId)
{
    const qsizetype removed = m_capturedVotes.remove(clickerId);
    qCDebug(qxCategory) << "removed" << removed << "items";
    // The removal stands first in the condition so that it also happens when m_events is null.
    if (m_registeredRemotes.remove(clickerId) > 0 && m_events)
        m_events->unregisterRemote(clickerId);
}

void CaptureBaseCodeModel::checkAlreadyRegistered()
{
    // Iterates over a copy, since preRegisterRemote inserts into m_registeredRemotes during the
    // loop.
    const QMap<QClickerID, QString> registered = m_registeredRemotes;
    for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
        const auto code = m_studentToCode.constFind(it.value());
        if (code == m_studentToCode.constEnd())
            continue;
        // Present while the registration event is handled; preRegisterRemote removes it
        // afterwards.
        m_capturedVotes.insert(it.key(), code.value());
        preRegisterRemote(code.value(), it.key());
    }
}

// True when the first text ends and the second begins with the deletion letter, as "AD" and "DB"
// do. An empty text gives a null character and so false.
bool CaptureBaseCodeModel::checkForDeletion(const QString &first, const QString &second)
{
    const QChar last = first.isEmpty() ? QChar() : first.back();
    const QChar head = second.isEmpty() ? QChar() : second.front();
    qCDebug(qxCategory) << "1:" << last;
    qCDebug(qxCategory) << "2:" << head;
    if (last == kCodeModelDeletionLetter && head == kCodeModelDeletionLetter) {
        qCDebug(qxCategory) << "Unregister remote";
        return true;
    }
    return false;
}

QString CaptureBaseCodeModel::remoteIdFilePath(const QString &courseFolder)
{
    return courseFolder + QLatin1Char('/') + QLatin1String(kCodeModelFolder) + QLatin1Char('/')
           + QLatin1String(kCodeModelFile);
}

// Restores ties without raising events; a file that cannot be opened changes nothing.
void CaptureBaseCodeModel::loadRegisteredStudents(const QString &courseFolder)
{
    QFile file(remoteIdFilePath(courseFolder));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!codeModelLinePattern().match(line).hasMatch())
            continue;
        qCDebug(qxCategory) << "Matched RemoteID!";
        QStringList parts = line.split(QLatin1Char(','));
        for (QString &part : parts)
            part.remove(QLatin1Char('"'));
        // The last 8 characters drop the leading '#', so the key has the form writeOutData
        // expects.
        const QClickerID remote = parts.at(0).right(8);
        const QString student = parts.at(1);
        // An empty placeholder card, replaced when insertStudent brings the real one.
        m_students.insert(student, CardData());
        m_registeredRemotes.insert(remote, student);
    }
    file.close();
}

// Replaces the whole file with the current ties, in the format loadRegisteredStudents reads. QFile
// does not create the folder, so without it nothing is written.
void CaptureBaseCodeModel::writeOutData(const QString &courseFolder)
{
    const QString path = remoteIdFilePath(courseFolder);
    qCDebug(qxCategory) << path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (auto it = m_registeredRemotes.cbegin(); it != m_registeredRemotes.cend(); ++it) {
        qCDebug(qxCategory) << "out remote:" << it.key();
        qCDebug(qxCategory) << "out nickname:" << it.value();
        out << "\"#" << it.key() << "\",\"" << it.value() << "\"\n";
    }
    out.flush();
    file.close();
}

// Raises no unregister events. m_codeLength and m_nextCode keep their values until initialize sets
// them again.
void CaptureBaseCodeModel::clearData()
{
    m_students.clear();
    m_codes.clear();
    m_capturedVotes.clear();
    m_codeToStudent.clear();
    m_studentToCode.clear();
    m_registeredRemotes.clear();
}
