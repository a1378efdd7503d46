#pragma once

class QWidget;
class clsQuestionResults;

// What a result contents pane asks of the window that holds it: the results
// window of polls or one of the quiz results windows. The window implements
// it; the pane finds it by casting the window widgets it is given.
class IResultContentsOwner
{
public:
    virtual ~IResultContentsOwner() = default;

    // 0 for the main results window, 1 and up inside compare windows.
    virtual int getInstance() const = 0;

    // Questions of the window's list: all with true, those not deleted with false.
    virtual int handleGetQuestionCount(bool includeDeleted) = 0;
    // Index of the question in the window's list, -1 when absent.
    virtual int handleGetIndex(clsQuestionResults *questionData) = 0;
    // Index of the last question (true) or of the last one not deleted
    // (false); -1 when there is none.
    virtual int handleGetLast(bool includeDeleted) = 0;
    // Repaints the window's question list.
    virtual void handleRefreshQuestionListView() = 0;

    // The compare window that embeds this window, null for the main one; the
    // chart buttons place their tooltips through it.
    virtual QWidget *getCompareWindow() const { return nullptr; }

    // Quiz windows switch result sharing off when it is on; others ignore it.
    virtual void turnOffQuizShareIfOn() {}
};
