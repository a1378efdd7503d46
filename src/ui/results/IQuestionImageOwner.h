#pragma once

#include <QList>

class clsQuestionResults;
class clsVellQuestionListView;

// What the question-image downloads ask of the results window that holds
// them. The window implements it.
class IQuestionImageOwner
{
public:
    virtual ~IQuestionImageOwner() = default;

    // A resumed class's list becomes the window's question list (not owned).
    virtual void setQuestionList(QList<clsQuestionResults *> *questionList) = 0;
    // The window's question list view; null while there is none.
    virtual clsVellQuestionListView *getQuestionListView() const = 0;
};
