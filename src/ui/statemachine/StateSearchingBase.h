#pragma once
// No base yet (also the occupied-frequencies result); the machine only marks
// the phase.

#include <QState>

class StateSearchingBase : public QState
{
    Q_OBJECT
public:
    explicit StateSearchingBase(QState *parent = nullptr);
};
