#pragma once

#include <QWidget>

// What the quiz cover screen needs of the quiz results window it sits in:
// bringing the results panel up, and the window's identity so the cover only
// binds to a window of the kind it was told.
class IQuizCoverOwner
{
public:
    virtual ~IQuizCoverOwner() = default;

    virtual void showContentsView(bool show) = 0;
    virtual bool isQuizV2ResultsWindow() = 0;
    virtual bool isPreAuthoredResultsWindow() = 0;

    // Kind 1 names the pre-authored window, otherwise the second-generation
    // flag names the second-generation window, otherwise the classic one.
    // Anything else, or no widget, gives null.
    static IQuizCoverOwner *resolve(QWidget *widget, bool secondGeneration, int kind)
    {
        auto *owner = dynamic_cast<IQuizCoverOwner *>(widget);
        if (owner == nullptr)
            return nullptr;
        const bool wantPreAuthored = kind == 1;
        const bool wantV2 = !wantPreAuthored && secondGeneration;
        if (owner->isPreAuthoredResultsWindow() != wantPreAuthored || owner->isQuizV2ResultsWindow() != wantV2)
            return nullptr;
        return owner;
    }
};
