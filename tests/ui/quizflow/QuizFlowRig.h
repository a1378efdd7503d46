#pragma once
// What the classic quiz results window tests share: a shown window of a given
// instance with the toolbar and main window it reaches, a session list the
// test grows, and read-outs of the toolbar's label and buttons.

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <memory>
#include <vector>

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/chartview/ChartViewRig.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsVellQuestionListView.h"

namespace quizflowtest {

struct QuizWindowRig
{
    explicit QuizWindowRig(int instance = 0)
    {
        window = std::make_unique<clsQuizResultsWindow>(nullptr, instance, nullptr);
        window->resize(window->sizeHint());
        window->show();
        // A spy cannot hand the question pointers back; record them here.
        QObject::connect(window.get(), &clsQuizResultsWindow::on_changedSelectedQuestion, window.get(),
                         [this](clsQuestionResults *question, int, bool) { announced << question; });
        QObject::connect(window.get(), &clsQuizResultsWindow::on_enterLeaveTargetGrading, window.get(),
                         [this](bool, clsQuestionResults *question) { targetQuestions << question; });
    }
    ~QuizWindowRig()
    {
        // The pane must not keep pointers to records that go first.
        for (const auto &record : records)
            window->resultContents()->setQuestionResultsToNull(record.get());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void addQuestions(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int number = int(records.size()) + 1;
            records.push_back(
                chartviewtest::record(clsQuestionTypes::POLL_QUESTION_MC, {{"A", 1}, {"B", 2}}, -1, {}, number));
            records.back()->m_isQuiz = true;
            list.append(records.back().get());
        }
    }
    // Adds count questions and hands the grown list to the window.
    void load(int count)
    {
        addQuestions(count);
        window->handleQuestionListUpdate(&list);
    }
    // Uncovers the results, then loads count questions.
    clsQuizResultsWindow &uncoveredWith(int count)
    {
        window->showContentsView(true);
        load(count);
        return *window;
    }

    clsSvgActionButton *button(const char *name) const
    {
        return window->toolbar()->getButton(QString::fromLatin1(name));
    }
    QString label() const
    {
        auto *widget = qobject_cast<QLabel *>(window->toolbar()->getWidget(QStringLiteral("label1")));
        return widget ? widget->text() : QStringLiteral("<no label>");
    }
    // 1-based number of the list's selection, 0 when none.
    int selected() const { return window->questionListView()->selectedIndex() + 1; }
    void press(const char *buttonName) const
    {
        emit window->toolbar()->on_actionButton(QString::fromLatin1(buttonName));
    }
    // The protected selection slot, as the list view reaches it.
    bool selectionChanged(int number) const
    {
        return QMetaObject::invokeMethod(window.get(), "handleQuestionSelectionChanged", Q_ARG(int, number),
                                         Q_ARG(bool, false));
    }
    // Confirms the quiz start as the class session does.
    void startQuiz(const QString &sessionId, int numberOfQuestions) const
    {
        window->handleQuizzingStarting(0, QStringLiteral("course-1"), QStringLiteral("meeting-1"),
                                       QStringLiteral("activity-1"), QStringLiteral("attendance-1"), IntToStringMap(),
                                       sessionId, 1, QStringLiteral("Quiz 1"), numberOfQuestions, 2.5);
    }

    // Questions the window announced as selected, and those of target grading, in order.
    QList<clsQuestionResults *> announced;
    QList<clsQuestionResults *> targetQuestions;

    ToolbarRig toolbars;
    std::vector<std::unique_ptr<clsQuestionResults>> records;
    QList<clsQuestionResults *> list;
    std::unique_ptr<clsQuizResultsWindow> window;
};

} // namespace quizflowtest
