#pragma once
// What the quiz configuration panels need of the set-up window that hosts
// them: its start button and its long-quiz threshold.

class IQuizConfigHost
{
public:
    virtual ~IQuizConfigHost() = default;

    // Quizzes with more questions than this ask for confirmation when
    // clickers may take part.
    static constexpr int WARNING_TRIGGER_ON_QUESTION_NUMBER = 99;

    virtual void enableStartButton(bool enable) = 0;
};
