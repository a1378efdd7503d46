#pragma once

#include <QList>

#include <functional>

class clsQuestionResults;
class clsResultContents;
class clsVellCustomToolbar;
class clsVellCustomTrayHandle;
class clsVellQuestionListView;

// What the poll and the quiz results windows do alike with their question
// list: the queries over it, handing it to the mini toolbar and the list view,
// where the selection goes after an update, the previous/next arrows, and the
// list's return when the window is shown again.
class clsResultsQuestionList
{
public:
    static int length(const QList<clsQuestionResults *> *list);
    // The question of a 1-based number; null outside the list.
    static clsQuestionResults *atNumber(const QList<clsQuestionResults *> *list, int questionNumber);
    static int indexOf(const QList<clsQuestionResults *> *list, clsQuestionResults *question);
    // The last question, deleted ones left out unless included; -1 when there is none.
    static int lastIndex(const QList<clsQuestionResults *> *list, bool includeDeleted);
    static int count(const QList<clsQuestionResults *> *list, bool includeDeleted);

    static void handOver(clsVellCustomToolbar *toolbar, clsVellQuestionListView *view,
                         QList<clsQuestionResults *> *list, int displayMode);

    // The selection after a list update of `length` questions: the given row
    // when nothing was selected, the new last question when one was just added
    // right after the selected one (the toolbar's own window only, instance
    // 0), otherwise the selected row again.
    static void settleSelection(clsVellQuestionListView *view, int length, int instance,
                                const char *nothingSelectedText, int rowWhenNothingSelected,
                                const std::function<void()> &selectLast);
    static void selectAndShow(clsVellQuestionListView *view, int row);
    // Moves the selection by the offset and scrolls it into view.
    static void moveSelection(clsVellQuestionListView *view, int offset);

    // Enables the "RESULTS.left" and "RESULTS.right" arrows by where the
    // selection can move, both off without a list view; `keepAsIs` leaves
    // them. False, logged, when the toolbar lacks them.
    static bool setNavArrows(clsVellCustomToolbar *toolbar, clsVellQuestionListView *view, int n,
                             bool keepAsIs = false);

    // The end of a question's deletion: a successful one is announced, a
    // failed one repaints the rows. False, doing nothing, without a list view.
    static bool endDeletion(clsVellQuestionListView *view, bool wasSuccessful, const std::function<void()> &announce);

    // A tray left pulled out brings its list back when the window is shown
    // again; true when it did.
    static bool reshowPulledOutList(clsVellCustomTrayHandle *tray, clsVellQuestionListView *view);

    // Grading that a window beside this one did: the list's badges, and the
    // question again when it is the one selected here.
    static void showGradedBySibling(clsVellQuestionListView *view, clsResultContents *contents, int instance,
                                    int questionNumber, bool isGraded, int triggerInstance);
};
