#pragma once
// An observer of the vote-session stack that keeps its own copy of the class
// session's uuid; the stack overwrites the copy whenever its uuid changes.

#include <QUuid>

class VoteSessionStackProcess
{
public:
    virtual ~VoteSessionStackProcess() = default;

    QUuid m_sessionUuid;
};
