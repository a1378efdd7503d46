#pragma once

#include <QList>
#include <QString>

#include "ui/results/IQuestionImageOwner.h"
#include "ui/results/clsQuestionImageDownloader.h"
#include "ui/results/clsQuizResultsWindow.h"

class clsQuestionResults;

// The quiz results window the toolbars actually show, for quick-start and
// pre-created quizzes alike: the classic window told to its panes as the
// pre-authored kind, with "Quiz Results" in place of the question total, no
// results sharing, and the question images of a resumed pre-created quiz
// (downloaded one after another, opened full size on a double-click).
class clsQuizWithPreAuthoredResultsWindow : public clsQuizResultsWindow, public IQuestionImageOwner
{
    Q_OBJECT

public:
    clsQuizWithPreAuthoredResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare);
    ~clsQuizWithPreAuthoredResultsWindow() override;

    bool isQuizV2ResultsWindow() override;
    bool isPreAuthoredResultsWindow() override;

    // IQuestionImageOwner: the downloads make a run's list the window's list.
    void setQuestionList(QList<clsQuestionResults *> *questionList) override;
    clsVellQuestionListView *getQuestionListView() const override;

    // Where the User-Agent of image requests takes the application's version
    // from; the main window's identity object unless set.
    void setImageVersionSource(clsQuestionImageDownloader::VersionSource source);

public slots:
    void handleQuestionListUpdate(QList<clsQuestionResults *> *questionList, int quizType = 0) override;
    void handleStartRetrieveQuestionImagesForPreAuthoredQuiz(QList<clsQuestionResults *> *questionList) override;
    void handleContinueRetrieveQuestionImagesForPreAuthoredQuiz() override;
    void handleDestroyQuestionImageWindow() override;

signals:
    void on_allQuestoinImagesDownloaded();

protected slots:
    void handleQuestionSelectionChanged(int newQuestionNumber, bool bForceUpdate = false) override;
    void handleQuestionSelectionClicked(int newQuestionNumber);
    void handleQuestionSelectionDoubleClicked(int newQuestionNumber);
    void handleQuestionImageWindowClosed();
    // Sharing is not offered here: nothing is sent.
    void handleQuizShare(bool isShare) override;

private:
    static Variant preAuthoredVariant();
    // The question of a 1-based number in the window's list; null outside it.
    clsQuestionResults *questionAtNumber(int questionNumber) const;

    clsQuestionImageDownloader *m_imageDownloader = nullptr;
};
