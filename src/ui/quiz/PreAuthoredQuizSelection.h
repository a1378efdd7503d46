/*
 * Gives its users a self-contained window: construct it with a toolbar, call display(), and listen
 * for on_CancelClicked(). The quick-start form comes from a replaceable creator function, and the
 * accessors expose the inner widgets for reading and driving the picker from outside. The private
 * slots link the radio choice to the Next button and that button to its action.
 */
#pragma once
// The widget quiz picker: the quick-start choice or one of a fixed list of
// sample quizzes. Next hides it and shows the quick-start form; Start Quiz
// hides it and lets the toolbar create the quiz with fixed scoring.

#include <QString>
#include <QWidget>

#include <functional>

class IMainToolbarWindow;
class IQuickStartQuizWindow;
class QButtonGroup;
class QCloseEvent;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpacerItem;
class QTableWidget;
class QVBoxLayout;
// Completed only in the .cpp file, so the destructor, which deletes ui, must be defined there as
// well.
struct PreAuthoredQuizSelectionForm;

class PreAuthoredQuizSelection : public QWidget
{
    Q_OBJECT

public:
    static const QString M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL;
    static const QString M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL;
    static const QString M_QRADIOBUTTON_STYLESHEET;

    // Makes the quick-start form for a toolbar; the picker owns what it returns.
    using QuickStartCreator = std::function<IQuickStartQuizWindow *(IMainToolbarWindow *)>;

    explicit PreAuthoredQuizSelection(IMainToolbarWindow *toolbar, QWidget *parent = nullptr,
                                      QuickStartCreator quickStartCreator = QuickStartCreator());
    ~PreAuthoredQuizSelection() override;

    void display();
    void addQuiz(QString name, QString questions, QString points, int row);

    QTableWidget *quizTable() const { return m_quizTable; }
    QRadioButton *quickStartRadioButton() const { return m_quickStartRadioButton; }
    QPushButton *nextButton() const { return m_btnNext; }
    QPushButton *cancelButton() const { return m_btnCancel; }
    QSpacerItem *buttonSpacer() const { return m_buttonSpacer; }
    QButtonGroup *buttonGroup() const { return m_buttonGroup; }
    // Null when the creator gave no form or a form without a window.
    IQuickStartQuizWindow *quickStartQuizSetup() const { return m_quickStartQuizSetup; }

signals:
    // Sent for the Cancel button, for closing the window and for a cancel in the quick-start form.
    void on_CancelClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void handleRadioButtonClicked(int id);
    void handleCancelClicked();
    void handleNextClicked();

private:
    void createQuickStartQuizSetup();
    void resizeButtonSpacer(int width);

    PreAuthoredQuizSelectionForm *ui;
    QVBoxLayout *m_windowLayout = nullptr;
    QLabel *m_headerLabel = nullptr;
    QLabel *m_barLabel = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_footerWidget = nullptr;
    QWidget *m_contentWidget = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QLabel *m_promptLabel = nullptr;
    QWidget *m_quickStartBox = nullptr;
    QTableWidget *m_quizTable = nullptr;
    QVBoxLayout *m_quickStartBoxLayout = nullptr;
    QRadioButton *m_quickStartRadioButton = nullptr;
    QHBoxLayout *m_descriptionRowLayout = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QHBoxLayout *m_footerLayout = nullptr;
    QSpacerItem *m_buttonSpacer = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnNext = nullptr;
    // Holds the choice across the quick-start box and the table rows.
    QButtonGroup *m_buttonGroup = nullptr;
    // A raw owning pointer: nothing else may delete the form while the picker lives.
    IQuickStartQuizWindow *m_quickStartQuizSetup = nullptr;
    IMainToolbarWindow *m_toolbar = nullptr;
    // Kept after construction because Next calls it again when there is no form yet.
    QuickStartCreator m_quickStartCreator;
};
