#pragma once
// A base was found and is being opened; the machine only marks the phase.

#include <QState>

class StateConnectingBase : public QState
{
    Q_OBJECT
public:
    explicit StateConnectingBase(QState *parent = nullptr);
};
