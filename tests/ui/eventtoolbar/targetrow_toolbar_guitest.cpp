// Target grading from each toolbar as the instructor meets it: the results
// window starts grading a target question, the toolbar's row shows the
// question's caption with Cancel and Save inside the window, and each of the
// two ends the grading in the results window and brings the polling row back.

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/results/clsResultsWindow.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"

#include "BuiltToolbarProbe.h"

#include "support/DeferredDeletes.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A built toolbar shown on its polling row, as the instructor opens it.
template <class Toolbar>
class TargetRowToolbar : public BuiltToolbarProbe<Toolbar>
{
public:
    TargetRowToolbar()
    {
        this->move(100, 100);
        this->show();
        if (clsMainToolbarSvgButton *polling = this->pollingButton())
            polling->click();
    }

    clsResultsWindow *results() const { return this->m_resultsWindow; }
    QLabel &caption() { return this->m_targetLabel; }
    QPushButton &cancel() { return this->m_targetCancelButton; }
    QPushButton &save() { return this->m_targetSaveButton; }

    // A target question of the class, as a poll leaves it.
    clsQuestionResults *addTargetQuestion(const QString &caption)
    {
        QPixmap picture(400, 300);
        picture.fill(Qt::darkCyan);
        auto *question = new clsQuestionResults(clsUPixmap(picture), 3, false, QStringLiteral("Target"));
        question->m_questionType = clsQuestionTypes::POLL_QUESTION_TARGET;
        question->m_caption = caption;
        this->m_questions.append(question);
        return question;
    }
};

template <class Toolbar>
class TargetRow : public ::testing::Test
{
protected:
    void SetUp() override { globalAccessibility = false; }
    void TearDown() override { flushDeferredDeletes(); }
};

using TargetRowToolbars = ::testing::Types<EventToolbar, clsMainToolbarWindow>;
TYPED_TEST_SUITE(TargetRow, TargetRowToolbars);

// Save and Cancel each end the grading the results window started, the
// first with the grading saved, and bring the polling row back.
TYPED_TEST(TargetRow, SaveAndCancelEndTheGradingTheResultsWindowStarted)
{
    struct Case
    {
        const char *button;
        bool saves;
    };
    for (const Case &c : {Case{"Save", true}, Case{"Cancel", false}}) {
        SCOPED_TRACE(c.button);
        TargetRowToolbar<TypeParam> toolbar;
        ASSERT_EQ(toolbar.mode(), IMainToolbarWindow::MODE_POLLING);
        clsQuestionResults *question = toolbar.addTargetQuestion(QStringLiteral("Question 3"));
        QSignalSpy saved(toolbar.results(), &clsResultsWindow::on_targetGradingChanged);
        QSignalSpy grading(toolbar.results(), &clsResultsWindow::on_enterLeaveTargetGrading);
        toolbar.results()->handleStartTargetGrading(question);

        // The row: the caption, Cancel and Save, each wholly in the window.
        EXPECT_EQ(toolbar.mode(), IMainToolbarWindow::MODE_TARGET);
        EXPECT_EQ(toolbar.caption().text(), QStringLiteral("Question 3"));
        const QRect window = toolbar.rect();
        QPushButton &button = c.saves ? toolbar.save() : toolbar.cancel();
        for (QWidget *widget : {static_cast<QWidget *>(&toolbar.caption()), static_cast<QWidget *>(&toolbar.cancel()),
                                static_cast<QWidget *>(&toolbar.save())}) {
            EXPECT_TRUE(widget->isVisible()) << widget->metaObject()->className();
            EXPECT_TRUE(window.contains(QRect(widget->mapTo(&toolbar, QPoint(0, 0)), widget->size())))
                << widget->metaObject()->className() << " at " << widget->x() << " in a window " << window.width()
                << " wide";
        }
        ASSERT_TRUE(button.isVisible());
        EXPECT_EQ(button.text(), QString::fromLatin1(c.button));

        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_EQ(grading.count(), 2) << "the results window is still grading";
        EXPECT_FALSE(grading.at(1).at(0).toBool());
        EXPECT_EQ(saved.count(), c.saves ? 1 : 0);
        EXPECT_EQ(toolbar.mode(), IMainToolbarWindow::MODE_POLLING);
        EXPECT_FALSE(button.isVisible());
        EXPECT_FALSE(toolbar.caption().isVisible());
    }
}

} // namespace
