/*
 * Gathers the question-list steps of a results window as functions that work on the list, toolbar,
 * tray and view passed in and keep nothing between calls. The lookups accept a null list and treat
 * it as empty; question numbers count from 1, while rows and indexes count from 0. The remaining
 * functions drive the view: they hand it a list, settle or move its selection, and bring the
 * arrows, tray and contents into line with it.
 */
#include "ui/results/clsResultsQuestionList.h"

#include <QPair>
#include <QString>

#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsVellQuestionListView.h"
#include "util/qxlog.h"

namespace {

// A null entry counts as present even when deleted questions are left out; testing for it first
// also keeps the state from being read through null.
bool resultsListCounts(const clsQuestionResults *question, bool includeDeleted)
{
    return includeDeleted || !question || question->m_questionState != clsQuestionResults::STATE_DELETED;
}

} // namespace

int clsResultsQuestionList::length(const QList<clsQuestionResults *> *list)
{
    return list ? int(list->size()) : 0;
}

clsQuestionResults *clsResultsQuestionList::atNumber(const QList<clsQuestionResults *> *list, int questionNumber)
{
    // Number 3 reads index 2. Zero, negative and too large numbers give null, as does a null list,
    // whose length is 0.
    if (questionNumber < 1 || questionNumber > length(list))
        return nullptr;
    return list->at(questionNumber - 1);
}

int clsResultsQuestionList::indexOf(const QList<clsQuestionResults *> *list, clsQuestionResults *question)
{
    return list ? int(list->indexOf(question)) : -1;
}

// For two live questions followed by a deleted one, this gives 1 without deleted questions and 2
// with them. It gives -1 if nothing qualifies.
int clsResultsQuestionList::lastIndex(const QList<clsQuestionResults *> *list, bool includeDeleted)
{
    for (int i = length(list) - 1; i >= 0; --i) {
        if (resultsListCounts(list->at(i), includeDeleted))
            return i;
    }
    return -1;
}

int clsResultsQuestionList::count(const QList<clsQuestionResults *> *list, bool includeDeleted)
{
    if (!list)
        return 0;
    int n = 0;
    for (const clsQuestionResults *question : *list)
        n += resultsListCounts(question, includeDeleted) ? 1 : 0;
    return n;
}

void clsResultsQuestionList::handOver(clsVellCustomToolbar *toolbar, clsVellQuestionListView *view,
                                      QList<clsQuestionResults *> *list, int displayMode)
{
    toolbar->handleUpdateQuestionList(list);
    view->setQuestionDataList(list, displayMode);
}

void clsResultsQuestionList::settleSelection(clsVellQuestionListView *view, int length, int instance,
                                             const char *nothingSelectedText, int rowWhenNothingSelected,
                                             const std::function<void()> &selectLast)
{
    const int selected = view->selectedIndex();
    if (selected == -1) {
        qCDebug(qxCategory) << nothingSelectedText;
        view->navigateAbsolute(rowWhenNothingSelected);
        return;
    }
    qCDebug(qxCategory) << "already selected:" << selected + 1 << length;
    // True when the selection is on the last row but one, as after one question was added behind a
    // selected last one: five questions with row 3 selected gives 5 == 3 + 2. Only instance 0 then
    // follows to the end; others stay on their row.
    if (length == selected + 2 && instance == 0)
        selectLast();
    else
        view->navigateRelative(0);
}

void clsResultsQuestionList::selectAndShow(clsVellQuestionListView *view, int row)
{
    view->navigateAbsolute(row);
    view->makeItemVisible(row);
}

void clsResultsQuestionList::moveSelection(clsVellQuestionListView *view, int offset)
{
    // Scrolls to the row that navigateRelative() returns, not to one computed from the offset.
    view->makeItemVisible(view->navigateRelative(offset));
}

// Both arrows must exist, or neither is touched and the result is false. keepAsIs reports success
// without changing them, a null view disables both, and n appears only in the log.
bool clsResultsQuestionList::setNavArrows(clsVellCustomToolbar *toolbar, clsVellQuestionListView *view, int n,
                                          bool keepAsIs)
{
    clsSvgActionButton *left = toolbar->getButton(QStringLiteral("RESULTS.left"));
    clsSvgActionButton *right = toolbar->getButton(QStringLiteral("RESULTS.right"));
    if (!left || !right) {
        qCWarning(qxCategory) << "setLeftRightNavEnabled" << n << "failed";
        return false;
    }
    if (keepAsIs)
        return true;
    qCDebug(qxCategory) << "setLeftRightNavEnabled" << n;
    left->setEnabled(view && view->canNavigateBackward());
    right->setEnabled(view && view->canNavigateForward());
    return true;
}

// The result tells whether there was a view to act on, not whether the deletion succeeded; a
// failed one just repaints the view.
bool clsResultsQuestionList::endDeletion(clsVellQuestionListView *view, bool wasSuccessful,
                                         const std::function<void()> &announce)
{
    if (!view)
        return false;
    if (wasSuccessful)
        announce();
    else
        view->update();
    return true;
}

// True only if this call showed the list, which needs a visible, pulled-out tray and a list not
// yet visible.
bool clsResultsQuestionList::reshowPulledOutList(clsVellCustomTrayHandle *tray, clsVellQuestionListView *view)
{
    if (!tray->isPulledOut() || !tray->isVisible() || view->isVisible())
        return false;
    view->show();
    return true;
}

void clsResultsQuestionList::showGradedBySibling(clsVellQuestionListView *view, clsResultContents *contents,
                                                 int instance, int questionNumber, bool isGraded, int triggerInstance)
{
    // The window that caused the change is skipped.
    if (triggerInstance == instance || !view)
        return;
    qCDebug(qxCategory) << "handleQuestionGradedChangedFromSibling" << questionNumber << isGraded << triggerInstance;
    view->update();
    const QPair<int, clsQuestionResults *> selected = view->getCurrentlySelectedQuestionNumber();
    // The contents are refreshed only if the selected question is the one that was graded and has
    // data.
    if (selected.first == questionNumber && selected.second)
        contents->handleQuestionData(selected.second, triggerInstance, true);
}
