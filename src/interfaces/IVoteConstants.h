#pragma once
// The vote modes, as the letter codes all vote code uses.

class IVoteConstants
{
public:
    enum VoteMode {
        MC = 'f',      // multiple choice, answers A to E
        NU = 'g',      // numeric answer
        AN = 'h',      // alphanumeric (short) answer
        AN_QUIZ = 'j', // self-paced polling: one question of a quiz
        LA = 'k',      // long answer
    };
};
