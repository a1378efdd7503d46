#pragma once
// Short and human-readable names of the vote modes.

#include "interfaces/IVoteConstants.h"

#include <QMap>
#include <QObject>
#include <QString>

class VoteConstantsQt : public QObject, public IVoteConstants
{
    Q_OBJECT

public:
    explicit VoteConstantsQt(QObject *parent = nullptr);

    // Empty for a value that is no vote mode.
    virtual QString getInitialsFromVoteMode(VoteMode mode) const;
    virtual QString getHumanFromVoteMode(VoteMode mode) const;
    QMap<VoteMode, QString> getVoteModeInitialsList() const;
    QMap<VoteMode, QString> getVoteModeHumanReadableList() const;

private:
    QMap<VoteMode, QString> m_initialsByVoteMode;
    QMap<VoteMode, QString> m_humanByVoteMode;
};
