#pragma once
// The quick-start quiz windows as the pre-authored quiz dialog drives them:
// a top-level window with the signal on_CancelClicked(), shown by display(),
// holding the entered number of questions. The factory makes the dialog
// variant and the widget variant for a toolbar.

class IMainToolbarWindow;
class QWidget;

class IQuickStartQuizWindow
{
public:
    virtual ~IQuickStartQuizWindow() = default;

    // The top-level window; it emits on_CancelClicked() when left without a start.
    virtual QWidget *quickStartWindow() = 0;
    // Fetches the course's quiz defaults and shows the window.
    virtual void display() = 0;
    virtual int getNumberOfQuestions() const = 0;
};

class IQuickStartQuizFactory
{
public:
    virtual ~IQuickStartQuizFactory() = default;

    virtual IQuickStartQuizWindow *createQuickStartQuizDialog(IMainToolbarWindow *toolbar) = 0;
    virtual IQuickStartQuizWindow *createQmlQuickStartQuizSetup(IMainToolbarWindow *toolbar) = 0;
};
