#pragma once
// A result contents pane inside a stand-in results window (or quiz results
// window) of a given instance number, with the toolbar and main window the
// widgets reach, and question records built as the chart view tests build them.

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "api/clsQuestionTypes.h"
#include "data/clsPollingResults.h"
#include "data/clsQuestionResults.h"
#include "ui/chartview/ChartViewRig.h"
#include "ui/customcontrols/ClsDataTable.h"
#include "ui/customcontrols/ClsDataTableCell.h"
#include "ui/customcontrols/clsVellCustomList.h"
#include "ui/customcontrols/clsVellPollAnswerEdit.h"
#include "ui/results/IResultContentsOwner.h"
#include "ui/results/clsResultContents.h"
#include "util/ConfidenceRatingSummaryBody.h"

namespace resultcontentstest {

// The owning window as the pane sees it; counts the share switch-offs.
class TestOwnerWindow : public QWidget, public IResultContentsOwner
{
public:
    explicit TestOwnerWindow(int instance)
        : instance(instance)
    {
    }
    int getInstance() const override { return instance; }
    // With a question list: counted from it; otherwise questionCount.
    int handleGetQuestionCount(bool includeDeleted) override
    {
        if (questions.isEmpty())
            return questionCount;
        int n = 0;
        for (clsQuestionResults *q : questions)
            n += includeDeleted || q->m_questionState != clsQuestionResults::STATE_DELETED ? 1 : 0;
        return n;
    }
    int handleGetIndex(clsQuestionResults *questionData) override { return questions.indexOf(questionData); }
    int handleGetLast(bool includeDeleted) override
    {
        for (int i = questions.size() - 1; i >= 0; --i) {
            if (includeDeleted || questions.at(i)->m_questionState != clsQuestionResults::STATE_DELETED)
                return i;
        }
        return -1;
    }
    void handleRefreshQuestionListView() override { ++listRefreshes; }
    void turnOffQuizShareIfOn() override { ++shareTurnedOff; }

    int instance;
    int questionCount = 1;
    int shareTurnedOff = 0;
    QList<clsQuestionResults *> questions;
    int listRefreshes = 0;
};

// Records what the pane loads into the poll answer editor.
class RecordingPollAnswerEdit : public clsVellPollAnswerEdit
{
public:
    void setAnswerText(QString text) override
    {
        loaded << text;
        clsVellPollAnswerEdit::setAnswerText(text);
    }
    QStringList loaded;
};

enum class PaneKind { Results, ClassicQuiz, PreAuthoredQuiz };

struct ResultContentsRig
{
    explicit ResultContentsRig(PaneKind kind = PaneKind::Results, int instance = 0)
        : window(instance)
    {
        const bool quiz = kind != PaneKind::Results;
        const int featureType = kind == PaneKind::PreAuthoredQuiz ? 1 : 0;
        pane = new clsResultContents(quiz ? nullptr : &window, &window, quiz, quiz ? &window : nullptr,
                                     kind == PaneKind::PreAuthoredQuiz, featureType);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(pane);
        window.resize(800, 600);
        window.show();
    }
    ~ResultContentsRig()
    {
        delete pane;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The keys of the question menu, in order.
    QStringList menuKeys() const { return pane->contentMenu()->keys(); }
    QString menuLabel(const QString &key) const
    {
        const clsVellCustomList *menu = pane->contentMenu();
        return menu->itemLabel(menu->findIndex(key));
    }
    bool menuEnabled(const QString &key) const { return pane->contentMenu()->getItemEnabled(key); }
    void chooseMenuItem(const QString &key)
    {
        const int index = pane->contentMenu()->findIndex(key);
        QMetaObject::invokeMethod(pane, "handleMenuItemSelected", Q_ARG(int, index));
    }

    // A child widget of the pane by accessible name.
    template <class T>
    T *child(const QString &accessibleName) const
    {
        for (T *w : pane->findChildren<T *>()) {
            if (w->accessibleName() == accessibleName)
                return w;
        }
        return nullptr;
    }
    // Row r of the data table as its four cell texts, in displayed order.
    QStringList tableRow(int r) const
    {
        QStringList texts;
        for (int c = 0; c < 4; ++c) {
            ClsDataTableCell *cell = pane->dataTable()->cellAt(r, c);
            texts << (cell ? cell->text() : QStringLiteral("<none>"));
        }
        return texts;
    }

    ToolbarRig toolbars;
    TestOwnerWindow window;
    clsResultContents *pane = nullptr;
};

using chartviewtest::Buckets;
using chartviewtest::record;

// Confidence ratings of a question: confident and very confident count as confident.
inline void rate(clsQuestionResults &question, int confident, int notConfident)
{
    question.m_isConfidenceRatingEnabled = true;
    ConfidenceRatings ratings;
    ratings.insert(QStringLiteral("CONFIDENT"), static_cast<quint32>(confident));
    ratings.insert(QStringLiteral("NOT_CONFIDENT"), static_cast<quint32>(notConfident));
    ConfidenceRatingSummaryBody body;
    body.totalCount = static_cast<quint32>(confident + notConfident);
    question.saveConfidenceRatings(body, ratings);
}

} // namespace resultcontentstest
