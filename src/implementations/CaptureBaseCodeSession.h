#pragma once
// The vote session used while remotes register by voting a code. Only the
// type is declared so far: the base-station parser distinguishes it from a
// poll's session to keep the instructor remote's code out of the commands.

#include "interfaces/IVoteSessionMutators.h"

class CaptureBaseCodeSession : public IVoteSessionMutators
{
};
