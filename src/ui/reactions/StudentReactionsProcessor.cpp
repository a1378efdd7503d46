/*
 * Keeps the reactions in three parallel lists (code, count, animation flag), where one index means
 * the same emoji in each. A batch first refreshes the counts of codes already held, then appends
 * the unknown ones. An empty batch only emits a signal; the lists stay filled until
 * clearReactions() is called.
 */
#include "ui/reactions/StudentReactionsProcessor.h"

#include "util/qxlog.h"

StudentReactionsProcessor *StudentReactionsProcessor::instance()
{
    static StudentReactionsProcessor processor(nullptr);
    return &processor;
}

StudentReactionsProcessor::StudentReactionsProcessor(QObject *parent)
    : QObject(parent)
{
}

StudentReactionsProcessor::~StudentReactionsProcessor() = default;

void StudentReactionsProcessor::logLists(const char *when) const
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << when
                                  << "m_studentReactionsUnicodeList: " << m_studentReactionsUnicodeList
                                  << "m_studentReactionsUnicodeCountList: " << m_studentReactionsUnicodeCountList
                                  << m_studentReactionsAnimationList;
}

// With A held at "1", a batch of A, B with counts "2", "1" sets A to "2", announces B through
// addEmoji, and then emits one count change. A batch that brings only new codes emits no count
// change.
void StudentReactionsProcessor::processStudentReactions(const QStringList &unicodes, const QStringList &counts)
{
    logLists("Before change");
    if (unicodes.isEmpty()) {
        qCDebug(qxCategory).noquote() << "ReactionsUnicodeList is empty. Clearing reactions.";
        emit emptyStudentReactionsReceived();
    } else {
        const bool countsChanged = updateKnownCounts(unicodes, counts);
        appendNewCodes(unicodes, counts);
        if (countsChanged) {
            qCDebug(qxCategory).noquote() << "emitting counts changed";
            emit studentReactionsUnicodeCountListChanged();
        }
    }
    logLists("After change");
}

// Returns true if at least one held count changed. Held codes that the batch leaves out, or gives
// no count for, keep their old count. Counts are compared as text, and for a code repeated in the
// batch the first entry wins.
bool StudentReactionsProcessor::updateKnownCounts(const QStringList &unicodes, const QStringList &counts)
{
    bool changed = false;
    for (int existingReactionIdx = 0; existingReactionIdx < m_studentReactionsUnicodeList.size();
         ++existingReactionIdx) {
        const int indexInNewList = unicodes.indexOf(m_studentReactionsUnicodeList.at(existingReactionIdx));
        if (indexInNewList < 0 || indexInNewList >= counts.size())
            continue;
        if (m_studentReactionsUnicodeCountList.at(existingReactionIdx) == counts.at(indexInNewList))
            continue;
        qCDebug(qxCategory).noquote() << "m_studentReactionsUnicodeCountList[existingReactionIdx]: "
                                      << m_studentReactionsUnicodeCountList.at(existingReactionIdx)
                                      << " reactionsCountList[indexInNewList]: " << counts.at(indexInNewList);
        m_studentReactionsUnicodeCountList[existingReactionIdx] = counts.at(indexInNewList);
        changed = true;
    }
    return changed;
}

void StudentReactionsProcessor::appendNewCodes(const QStringList &unicodes, const QStringList &counts)
{
    for (int j = 0; j < unicodes.size(); ++j) {
        const QString &unicode = unicodes.at(j);
        // This also sees codes appended earlier in the loop, so a duplicate within one batch is
        // added once, with its first count.
        if (m_studentReactionsUnicodeList.contains(unicode))
            continue;
        // A batch with fewer counts than codes still keeps the three lists
        // the same length; the code shows with no count.
        const QString count = j < counts.size() ? counts.at(j) : QString();
        m_studentReactionsUnicodeList.append(unicode);
        m_studentReactionsUnicodeCountList.append(count);
        m_studentReactionsAnimationList.append(false);
        // Emitted after all three lists have grown, so a directly connected slot finds them equal
        // in length.
        emit addEmoji(unicode, count);
    }
}

// Emits nothing, so callers must refresh the view themselves. All three lists are emptied together
// to keep their indexes aligned.
void StudentReactionsProcessor::clearReactions()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_studentReactionsUnicodeList.clear();
    m_studentReactionsUnicodeCountList.clear();
    m_studentReactionsAnimationList.clear();
    m_clearStudentReactionsAnimation = false;
}

void StudentReactionsProcessor::setAnimation(int index, bool running)
{
    qCDebug(qxCategory).noquote() << QStringLiteral("index=%1, running=%2, m_studentReactionsAnimationList.size()=%3")
                                         .arg(index)
                                         .arg(running)
                                         .arg(m_studentReactionsAnimationList.size());
    // An index can outlive its entry: after clearReactions() the size is 0, so even index 0 is
    // ignored here.
    if (index < 0 || index >= m_studentReactionsAnimationList.size()) {
        qCDebug(qxCategory).noquote() << "index is beyond m_studentReactionsAnimationList.size()";
        return;
    }
    m_studentReactionsAnimationList[index] = running;
    // Sent even when the flag already had this value.
    emit studentReactionsAnimationListChanged();
}

// The flag is set even with no reactions held, but the signal is sent only when there is something
// to animate. clearReactions() resets the flag, so it must come after the animation has read it.
void StudentReactionsProcessor::animateReactionsWhenClearing()
{
    m_clearStudentReactionsAnimation = true;
    if (!m_studentReactionsAnimationList.isEmpty())
        emit clearStudentReactionsAnimationChanged();
}
