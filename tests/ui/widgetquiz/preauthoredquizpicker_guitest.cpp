// The widget quiz picker: its starting choice, the caption and spacer switch
// of the radio buttons, the sample rows and their backgrounds, Next to the
// quick-start form, Start Quiz with fixed scoring, and every way out emitting
// the cancel signal once.

#include "ui/quiz/PreAuthoredQuizSelection.h"
#include "api/clsVellCourseSettings.h"
#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/QuickStartQuizSetup.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands for the quick-start form: records display() and can cancel.
class RecordingQuickStartWindow : public QWidget, public IQuickStartQuizWindow
{
    Q_OBJECT

public:
    // A fixed size, so that the centred position can be worked out in the test.
    RecordingQuickStartWindow() { resize(300, 200); }
    // Gives the picker the widget behind the interface, which it needs to place the form on the
    // screen.
    QWidget *quickStartWindow() override { return this; }
    void display() override
    {
        ++displayCount;
        // Taken before show(), because the window system may move or resize the window once it is
        // shown.
        geometryAtDisplay = geometry();
        show();
    }
    int getNumberOfQuestions() const override { return 0; }

    int displayCount = 0;
    QRect geometryAtDisplay;

signals:
    // Emitted by hand in a test to play a cancel in the form, which the picker passes on as its
    // own signal.
    void on_CancelClicked();
};

class PickerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are process-wide and would otherwise keep values from an earlier test. The start
        // values differ from the 2.0, 1.0 and true that Start Quiz sets, so the change can be
        // seen.
        clsVellCourseSettings::g_lastQuizPointsPerQuestion = 0;
        clsVellCourseSettings::g_lastQuizPointsForCorrectResp = 0;
        clsVellCourseSettings::g_lastQuizResultsSharing = false;
        // The picker calls this factory while it is being constructed, not at the first display(),
        // so form and createdFor are already filled in when a test body starts.
        picker = std::make_unique<PreAuthoredQuizSelection>(&toolbar, nullptr, [this](IMainToolbarWindow *tb) {
            ++createCount;
            createdFor = tb;
            form = new RecordingQuickStartWindow;
            return form;
        });
    }

    // Rows count from 0. A failed ASSERT leaves only this helper, not the calling test.
    void clickRow(int row)
    {
        auto *radio = qobject_cast<QRadioButton *>(picker->quizTable()->cellWidget(row, 0));
        ASSERT_NE(radio, nullptr);
        // click() acts like the user's click, so the picker's handlers run too, which setting the
        // checked state might not achieve.
        radio->click();
    }

    // Declared before the picker and so destroyed after it: the picker holds a pointer to this
    // toolbar.
    TestToolbar toolbar;
    int createCount = 0;
    IMainToolbarWindow *createdFor = nullptr;
    RecordingQuickStartWindow *form = nullptr;
    std::unique_ptr<PreAuthoredQuizSelection> picker;
};

TEST_F(PickerFixture, StartsHiddenWithQuickStartChosenAndFormBuiltForItsToolbar)
{
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Quorix Duruv - Select Quiz"));
    EXPECT_EQ(picker->objectName(), QStringLiteral("PreAuthoredQuizSelection"));
    EXPECT_FALSE(picker->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(picker->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(picker->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(picker->quickStartRadioButton()->isChecked());
    // Id 0 belongs to the quick start; the sample rows take the ids from 1 up.
    EXPECT_EQ(picker->buttonGroup()->id(picker->quickStartRadioButton()), 0);
    EXPECT_EQ(picker->nextButton()->text(), QStringLiteral("Next"));
    // The spacer beside the button is 347 wide with "Next" and 312 with the longer "Start Quiz",
    // so it changes together with the caption.
    EXPECT_EQ(picker->buttonSpacer()->sizeHint().width(), 347);
    EXPECT_EQ(createCount, 1);
    EXPECT_EQ(createdFor, &toolbar);
    // The rows come with display(), not with construction.
    EXPECT_EQ(picker->quizTable()->rowCount(), 0);
}

TEST_F(PickerFixture, DisplayListsTheSampleQuizzesWithAlternatingBackgrounds)
{
    picker->display();
    ASSERT_TRUE(picker->isVisible());
    QTableWidget *table = picker->quizTable();
    ASSERT_EQ(table->rowCount(), 10);
    EXPECT_LE(picker->height(), 750);
    EXPECT_EQ(picker->width(), 540);

    struct Row
    {
        int row;
        const char *name;
        const char *questions;
        const char *points;
    };
    // First, middle and last row. The points are twice the number of questions, written with two
    // decimals: 3 questions give "6.00", 8 give "16.00".
    const Row rows[] = {{0, "Quiz 1 - DNA & RNA", "3 questions", "6.00"},
                        {6, "Quiz 7 - Humans", "8 questions", "16.00"},
                        {9, "Quiz 10 - Single Celled Organism", "10 questions", "20.00"}};
    for (const Row &expected : rows) {
        // The middle cell holds two labels and they are told apart only by order: name first, then
        // the number of questions.
        const QList<QLabel *> labels = table->cellWidget(expected.row, 1)->findChildren<QLabel *>();
        ASSERT_EQ(labels.size(), 2) << expected.row;
        EXPECT_EQ(labels[0]->text(), QString::fromUtf8(expected.name));
        EXPECT_EQ(labels[1]->text(), QString::fromUtf8(expected.questions));
        auto *points = qobject_cast<QLabel *>(table->cellWidget(expected.row, 2));
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->text(), QString::fromUtf8(expected.points));
    }

    for (int row = 0; row < 10; ++row) {
        const QString colour = row % 2 == 0 ? QStringLiteral("#F8F8F8;") : QStringLiteral("#FFFFFF;");
        for (int column = 0; column < 3; ++column) {
            // Only the end of the style sheet is compared, so a cell may set other properties as
            // long as the background comes last.
            EXPECT_TRUE(
                table->cellWidget(row, column)->styleSheet().endsWith(QStringLiteral("background-color : ") + colour))
                << row << "," << column;
        }
        // The id is one more than the row, because 0 is taken by the quick start. It is counted
        // from the row's place in the table, so row 9 has id 10.
        EXPECT_EQ(picker->buttonGroup()->id(qobject_cast<QAbstractButton *>(table->cellWidget(row, 0))), row + 1);
    }

    // A second display inserts the rows again above the present ones.
    picker->display();
    EXPECT_EQ(table->rowCount(), 20);
}

TEST_F(PickerFixture, RadioButtonsSwitchCaptionAndSpacer)
{
    picker->display();
    // First, a middle and the last row, clicked one after the other without going back to the
    // quick start in between.
    for (int row : {0, 5, 9}) {
        clickRow(row);
        EXPECT_EQ(picker->nextButton()->text(), QStringLiteral("Start Quiz")) << row;
        EXPECT_EQ(picker->buttonSpacer()->sizeHint().width(), 312) << row;
        // The sample rows and the quick start share one exclusive group, so choosing a row clears
        // the other.
        EXPECT_FALSE(picker->quickStartRadioButton()->isChecked());
    }
    picker->quickStartRadioButton()->click();
    EXPECT_EQ(picker->nextButton()->text(), QStringLiteral("Next"));
    EXPECT_EQ(picker->buttonSpacer()->sizeHint().width(), 347);
}

TEST_F(PickerFixture, NextHidesPickerAndShowsQuickStartFormCentred)
{
    QSignalSpy cancelled(picker.get(), &PreAuthoredQuizSelection::on_CancelClicked);
    picker->display();
    picker->nextButton()->click();

    EXPECT_FALSE(picker->isVisible());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->displayCount, 1);
    EXPECT_TRUE(form->isVisible());
    const QRect area = picker->screen()->availableGeometry();
    // Worked out from the form's own size: in an area of 1920x1040 at the origin, a form of
    // 300x200 starts at (810, 420).
    EXPECT_EQ(form->geometryAtDisplay, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(300, 200), area));
    EXPECT_EQ(toolbar.callCount(QStringLiteral("handleCreateQuiz")), 0);
    // Hiding the picker to go on to the form must not count as a cancel.
    EXPECT_EQ(cancelled.count(), 0);
    // The form built at construction is the one shown; Next does not build another.
    EXPECT_EQ(createCount, 1);
}

TEST_F(PickerFixture, StartQuizSetsFixedScoringAndLetsToolbarCreateTheQuiz)
{
    picker->display();
    clickRow(1); // its points text says 8.00; the scoring stays fixed
    picker->nextButton()->click();

    EXPECT_FALSE(picker->isVisible());
    // Exact comparison is fine here, as 2.0 and 1.0 have exact binary forms and are stored without
    // arithmetic.
    EXPECT_EQ(clsVellCourseSettings::g_lastQuizPointsPerQuestion, 2.0);
    EXPECT_EQ(clsVellCourseSettings::g_lastQuizPointsForCorrectResp, 1.0);
    EXPECT_TRUE(clsVellCourseSettings::g_lastQuizResultsSharing);
    EXPECT_EQ(toolbar.callCount(QStringLiteral("handleCreateQuiz")), 1);
    // A sample quiz goes straight to the toolbar and passes the quick-start form by.
    EXPECT_EQ(form->displayCount, 0);
}

TEST_F(PickerFixture, EveryWayOutEmitsCancelOnce)
{
    QSignalSpy cancelled(picker.get(), &PreAuthoredQuizSelection::on_CancelClicked);

    picker->display();
    picker->cancelButton()->click();
    EXPECT_FALSE(picker->isVisible());
    // The spy is not cleared in this test, so the counts add up: 1, 2, then 3.
    EXPECT_EQ(cancelled.count(), 1);

    picker->display();
    ASSERT_TRUE(picker->isVisible());
    // The path of the title bar's close button, which does not pass through the Cancel button and
    // has to signal by itself.
    picker->close();
    EXPECT_EQ(cancelled.count(), 2);

    // A cancel in the quick-start form reaches the picker's listeners.
    picker->display();
    picker->nextButton()->click();
    emit form->on_CancelClicked();
    // Next itself added nothing; the one new signal comes from the form.
    EXPECT_EQ(cancelled.count(), 3);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(toolbar.callCount(QStringLiteral("handleCreateQuiz")), 0);
}

TEST_F(PickerFixture, OtherCaptionOnlyHidesTheWindow)
{
    picker->display();
    // The button acts on its caption, compared exactly: the lower-case "next" matches neither
    // action, so the click just hides the window. Anyone changing or translating the captions has
    // to keep the comparison in step.
    picker->nextButton()->setText(QStringLiteral("next"));
    picker->nextButton()->click();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(form->displayCount, 0);
    EXPECT_EQ(toolbar.callCount(QStringLiteral("handleCreateQuiz")), 0);
}

TEST(PickerDefaultForm, NextShowsTheWidgetQuickStartWindowWhoseCancelIsThePickers)
{
    TestToolbar toolbar;
    // Without a factory argument the picker builds its default form, the real quick-start window.
    PreAuthoredQuizSelection picker(&toolbar);
    auto *form = dynamic_cast<QuickStartQuizSetup *>(picker.quickStartQuizSetup());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    // Listens to the picker, not the form, so the count at the end proves that the form's cancel
    // was passed on.
    QSignalSpy cancelled(&picker, &PreAuthoredQuizSelection::on_CancelClicked);

    picker.display();
    picker.nextButton()->click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(form->isVisible());

    form->cancelButton()->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(cancelled.count(), 1);
}

} // namespace

#include "preauthoredquizpicker_guitest.moc"
