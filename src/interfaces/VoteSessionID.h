#pragma once
// Number of a vote session.

using VoteSessionID = unsigned int;
