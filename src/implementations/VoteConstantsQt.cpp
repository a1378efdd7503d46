/*
 * Fills two maps from one static table when the object is built, and answers lookups from them
 * afterwards. Each table row feeds both maps, so a mode has either both names or neither.
 */
#include "implementations/VoteConstantsQt.h"

namespace {
struct VoteModeNames
{
    IVoteConstants::VoteMode mode;
    const char *initials;
    const char *human;
};

// Built in this order: MC, AN, NU, LA, AN_QUIZ.
const VoteModeNames kVoteModeNames[] = {
    {IVoteConstants::MC, "MC", QT_TRANSLATE_NOOP("VoteConstantsQt", "Multiple\nChoice")},
    {IVoteConstants::AN, "AN", QT_TRANSLATE_NOOP("VoteConstantsQt", "Short\nAnswer")},
    {IVoteConstants::NU, "NU", QT_TRANSLATE_NOOP("VoteConstantsQt", "Numeric")},
    {IVoteConstants::LA, "LA", QT_TRANSLATE_NOOP("VoteConstantsQt", "Long\nAnswer")},
    {IVoteConstants::AN_QUIZ, "AN_QUIZ", QT_TRANSLATE_NOOP("VoteConstantsQt", "Self-Paced\nPolling")},
};
} // namespace

VoteConstantsQt::VoteConstantsQt(QObject *parent)
    : QObject(parent)
{
    for (const VoteModeNames &names : kVoteModeNames) {
        m_initialsByVoteMode.insert(names.mode, QString::fromLatin1(names.initials));
        // The text is translated here, once: an object built before a translator is installed
        // keeps the untranslated names. QT_TRANSLATE_NOOP only marks the strings for extraction,
        // under the context that tr() uses.
        m_humanByVoteMode.insert(names.mode, tr(names.human));
    }
}

QString VoteConstantsQt::getInitialsFromVoteMode(VoteMode mode) const
{
    return m_initialsByVoteMode.value(mode);
}

QString VoteConstantsQt::getHumanFromVoteMode(VoteMode mode) const
{
    return m_humanByVoteMode.value(mode);
}

// The map iterates by ascending enum value, whatever the order of the table rows.
QMap<IVoteConstants::VoteMode, QString> VoteConstantsQt::getVoteModeInitialsList() const
{
    return m_initialsByVoteMode;
}

QMap<IVoteConstants::VoteMode, QString> VoteConstantsQt::getVoteModeHumanReadableList() const
{
    return m_humanByVoteMode;
}
