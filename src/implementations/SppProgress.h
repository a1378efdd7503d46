#pragma once
// The progress observer of a self-paced quiz, handed to the vote-session
// stack with the quiz's session; the stack keeps it without calling it.

class SppProgress
{
public:
    virtual ~SppProgress() = default;
};
