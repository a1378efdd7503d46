#include "ui/quiz/IQuizConfigHost.h"
#include "ui/quiz/QuizConfig.h"
#include "ui/quiz/QuizWithPreAuthoredConfig.h"

#include "api/clsVellCourseSettings.h"
#include "support/FakeMainWindow.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keeps the whole sequence of enable calls, of which the last one counts. Before the first call
// the button is taken as disabled.
struct RecordingQuizHost : IQuizConfigHost
{
    void enableStartButton(bool enable) override { states.append(enable); }
    bool enabled() const { return !states.isEmpty() && states.last(); }
    QList<bool> states;
};

// Counts requests to bring the application to the front, so a test can require exactly one per
// reply.
struct ActivatingMainWindow : FakeMainWindow
{
    void makeItselfAsActiveApp() override { ++activations; }
    int activations = 0;
};

class QuizConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The C locale writes a dot and no group separator, which the expected texts such as
        // "1000.00" rely on.
        QLocale::setDefault(QLocale::c());
        IMainWindow::g_singleton = &mainWindow;
        // TearDown restores these by position, so the order here and the indexes there must change
        // together.
        saved = {clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp,
                 clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion,
                 clsVellCourseSettings::g_lastQuizPointsForCorrectResp,
                 clsVellCourseSettings::g_lastQuizPointsPerQuestion};
        form = std::make_unique<QuizConfig>(nullptr, &toolbar, &host);
    }
    void TearDown() override
    {
        // The form goes first, while the toolbar and host it points to and the main window
        // singleton still exist.
        form.reset();
        IMainWindow::g_singleton = nullptr;
        QLocale::setDefault(QLocale::system());
        clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp = saved[0];
        clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = saved[1];
        clsVellCourseSettings::g_lastQuizPointsForCorrectResp = saved[2];
        clsVellCourseSettings::g_lastQuizPointsPerQuestion = saved[3];
        // The sharing flags are not among the saved values; they are set to false so that a test
        // which turned them on does not affect the next.
        clsVellCourseSettings::g_lastQuizDefaultResultsSharing = false;
        clsVellCourseSettings::g_lastQuizResultsSharing = false;
    }

    // Searches the form's whole widget tree by object name. A name that is not found is reported
    // here together with the name, so object names are part of what these tests fix.
    template <class T>
    T *child(const char *name)
    {
        T *w = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit *field(const char *name) { return child<QLineEdit>(name); }
    QString total() { return child<QLabel>("totalPointsPerQLabel2")->text(); }
    QLabel *warning() { return child<QLabel>("totalPointsWarning"); }

    // Each setter acts on the form as it stands, so the values pass through mixed states on the
    // way. Checks are meaningful only after the last setter.
    void fill(const QString &name, const QString &number, const QString &correct, const QString &responding)
    {
        form->setQuizName(name);
        form->setNumberQString(number);
        form->setPointsForCorrectRespString(correct);
        form->setPointsPerQString(responding);
    }

    // Delivers a reply through the form's own network access manager.
    void deliverReply(const QString &url)
    {
        // The request is made here, not by the form, so the form can learn of the reply only
        // through its manager. The assertion needs a void function and ends just this helper, not
        // the calling test.
        auto *manager = form->findChild<QNetworkAccessManager *>();
        ASSERT_NE(manager, nullptr);
        manager->get(QNetworkRequest(QUrl(url)));
    }

    ActivatingMainWindow mainWindow;
    TestToolbar toolbar;
    RecordingQuizHost host;
    std::unique_ptr<QuizConfig> form;
    QList<double> saved;
};

} // namespace

TEST_F(QuizConfigTest, StartsEmptyWithItsLookAndNoChoice)
{
    EXPECT_EQ(form->objectName(), "QuizConfig");
    EXPECT_EQ(form->windowTitle(), "Quorix Duruv Quiz Setup");
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    for (const char *name : {"quizName", "numberQ", "pointsForCorrectResp", "pointsPerQ"})
        EXPECT_TRUE(field(name)->text().isEmpty()) << name;
    EXPECT_EQ(total(), "0.00");
    // The form has not been shown, so isVisible() would be false for every child. isHidden() tells
    // whether the label itself was hidden.
    EXPECT_TRUE(warning()->isHidden());
    EXPECT_TRUE(warning()->text().isEmpty());
    EXPECT_FALSE(child<QRadioButton>("shareRadioButton")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("dontShareRadioButton")->isChecked());

    // The pre-authored form has its own object name but offers the points field under the same
    // name as the plain one.
    QuizWithPreAuthoredConfig preAuthored(nullptr, &toolbar, &host);
    EXPECT_EQ(preAuthored.objectName(), "QuizWithPreAuthoredConfig");
    EXPECT_NE(preAuthored.findChild<QLineEdit *>("pointsPerQ"), nullptr);
}

TEST_F(QuizConfigTest, FieldsRefuseInputOutsideTheirRules)
{
    struct Case
    {
        const char *field;
        QString typed;
        QString kept;
    };
    // Keys are judged one by one, so a refused key leaves the text before it: "201" stops at "20",
    // and "5e2" loses the letter and becomes "52". Zeros can be typed here; they are turned down
    // later, when the start button is judged.
    const QList<Case> cases{
        {"quizName", QString(60, QLatin1Char('q')), QString(50, QLatin1Char('q'))},
        {"numberQ", "0", "0"},
        {"numberQ", "000", "000"},
        {"numberQ", "200", "200"},
        {"numberQ", "201", "20"},
        {"numberQ", "1234", "123"},
        {"numberQ", "1a", "1"},
        {"pointsForCorrectResp", "999.999", "999.99"},
        {"pointsForCorrectResp", "5e2", "52"},
        {"pointsPerQ", "-1", "1"},
    };
    for (const Case &c : cases) {
        QLineEdit *edit = field(c.field);
        edit->clear();
        // Real key presses are needed because setText() on a line edit bypasses its validator.
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.kept) << c.field << " " << c.typed.toStdString();
    }
}

TEST_F(QuizConfigTest, StartButtonTotalAndWarningFollowTheValues)
{
    struct Case
    {
        QString name, number, correct, responding;
        bool enabled;
        QString total;
        bool warned;
    };
    // The total is the sum of the two point values and does not depend on the number of questions.
    // 600 + 400 = 1000.00 is still allowed and 1000.01 is not. Without both point values the total
    // is blank and no warning shows, while zero points still allow a start.
    const QList<Case> cases{
        {"Quiz", "5", "600", "400", true, "1000.00", false},
        {"Quiz", "5", "600", "400.01", false, "1000.01", true},
        {"Quiz", "200", "999", "999", false, "1998.00", true},
        {"   ", "5", "1", "1", false, "2.00", false},
        {"Quiz", "0", "1", "1", false, "2.00", false},
        {"Quiz", "00", "1", "1", false, "2.00", false},
        {"Quiz", "", "1", "1", false, "2.00", false},
        {"Quiz", "5", "", "1", false, "", false},
        {"Quiz", "5", "600", "", false, "", false},
        {"Quiz", "1", "0", "0", true, "0.00", false},
    };
    for (const Case &c : cases) {
        fill("Quiz", "5", "600", "500"); // start each case from a warned state
        fill(c.name, c.number, c.correct, c.responding);
        const std::string label = (c.name + "|" + c.number + "|" + c.correct + "|" + c.responding).toStdString();
        EXPECT_EQ(host.enabled(), c.enabled) << label;
        EXPECT_EQ(total(), c.total) << label;
        EXPECT_EQ(!warning()->isHidden(), c.warned) << label;
        if (c.warned) {
            EXPECT_EQ(warning()->text(), QuizConfig::TOTAL_MAX_POINTS_WARNING) << label;
        }
        // A blank total has no colour requirement, so the style is checked only when there is text
        // to read.
        if (!c.total.isEmpty()) {
            EXPECT_EQ(child<QLabel>("totalPointsPerQLabel2")->styleSheet(), c.warned ? "color: red" : "color: #000000")
                << label;
        }
    }
}

TEST_F(QuizConfigTest, TotalIsReadBackInTheUserLocale)
{
    // The total is written in the user's locale; a grouped or comma-decimal
    // total must still let a valid quiz start.
    for (const char *localeName : {"en_US", "de_DE"}) {
        // The default changes after the form was built, so the form has to use the locale current
        // at each update. Points are still entered with a dot in both locales; only the displayed
        // total changes form, 1,000.00 against 1.000,00.
        QLocale::setDefault(QLocale(QString::fromLatin1(localeName)));
        fill("Quiz", "5", "600", "400");
        EXPECT_TRUE(host.enabled()) << localeName << " " << total().toStdString();
        fill("Quiz", "5", "600", "400.01");
        EXPECT_FALSE(host.enabled()) << localeName;
        EXPECT_FALSE(warning()->isHidden()) << localeName;
    }
}

TEST_F(QuizConfigTest, FinishedPointsAreWrittenWithTwoDecimals)
{
    // The form is shown so that the field can take part in normal focus and key handling.
    form->show();
    form->setPointsPerQString("1");
    QLineEdit *correct = field("pointsForCorrectResp");
    correct->setFocus();
    QTest::keyClicks(correct, "5");
    // Return finishes the edit, and that is when "5" is rewritten as "5.00". The total is 1 + 5 =
    // 6.00.
    QTest::keyClick(correct, Qt::Key_Return);
    EXPECT_EQ(correct->text(), "5.00");
    EXPECT_EQ(total(), "6.00");
}

TEST_F(QuizConfigTest, GettersReadTheFieldsAsTheyStand)
{
    fill("  Spaced quiz ", "12", "2.5", "0.75");
    form->setShareResults(true);
    EXPECT_EQ(form->getQuizName(), "  Spaced quiz ");
    EXPECT_EQ(form->getNumberOfQuestions(), 12);
    EXPECT_DOUBLE_EQ(form->getPointsForCorrectResp(), 2.5);
    EXPECT_DOUBLE_EQ(form->getPointsPerQuestion(), 0.75);
    EXPECT_TRUE(form->getShareResults());
    form->setShareResults(false);
    EXPECT_FALSE(form->getShareResults());
    EXPECT_TRUE(child<QRadioButton>("dontShareRadioButton")->isChecked());
    // An empty points field reads as zero and not as an error, so the getter alone cannot tell the
    // two apart.
    form->setPointsPerQString("");
    EXPECT_DOUBLE_EQ(form->getPointsPerQuestion(), 0.0);
}

TEST_F(QuizConfigTest, LongQuizAsksForConfirmationOnlyWithClickersPresent)
{
    struct Case
    {
        bool usbBase;
        bool mobileOnly;
        QString number;
        bool asks;
    };
    // A question is asked from 100 questions on, and only with a USB base connected and the class
    // not limited to mobile devices. 99 stays below the limit; the two 200 cases each fail one of
    // the other conditions.
    for (const Case &c : {Case{true, false, "100", true}, Case{true, false, "99", false},
                          Case{false, false, "200", false}, Case{true, true, "200", false}}) {
        mainWindow.m_isUsbBaseConnected = c.usbBase;
        toolbar.setResult("isMobileOnly", c.mobileOnly);
        // Drops the calls of the previous round so that the counts below concern this start alone.
        toolbar.clearCalls();
        QList<int> asked;
        std::function<void()> confirm;
        // Stores the callback instead of running it, which lets the test look at the form while
        // the question is still open. The lambda refers to this round's locals, so it is replaced
        // in every round.
        form->setLongQuizConfirmation([&](int n, QWidget *parent, std::function<void()> onConfirmed) {
            EXPECT_EQ(parent, form.get());
            asked.append(n);
            confirm = onConfirmed;
        });
        form->show();
        fill(" Long quiz", c.number, "3", "1.5");
        form->setShareResults(true);
        // Invoked by name with the bool that a button's clicked signal carries. The slot returns
        // without waiting for an answer.
        ASSERT_TRUE(QMetaObject::invokeMethod(form.get(), "handleStartClicked", Q_ARG(bool, false)));

        const std::string label = c.number.toStdString();
        EXPECT_EQ(asked, c.asks ? QList<int>{c.number.toInt()} : QList<int>{}) << label;
        if (c.asks) {
            // Cancelling is not calling back: the form stays with its values.
            EXPECT_TRUE(form->isVisible()) << label;
            EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0) << label;
            EXPECT_EQ(field("numberQ")->text(), c.number);
            // Confirming creates the quiz and hides the form before the call returns, so the
            // checks below hold for rounds with and without a question.
            confirm();
        }
        EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 1) << label;
        EXPECT_FALSE(form->isVisible()) << label;
        EXPECT_EQ(form->getQuizName(), " Long quiz");
        // Starting also stores the points and the sharing choice in the shared course settings,
        // which is why the fixture has to restore them.
        EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsForCorrectResp, 3.0);
        EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsPerQuestion, 1.5);
        EXPECT_TRUE(clsVellCourseSettings::g_lastQuizResultsSharing);
    }

    // Without a confirmation to show, a long quiz is not started.
    mainWindow.m_isUsbBaseConnected = true;
    toolbar.setResult("isMobileOnly", false);
    toolbar.clearCalls();
    form->setLongQuizConfirmation(nullptr);
    form->show();
    fill("Quiz", "150", "1", "1");
    ASSERT_TRUE(QMetaObject::invokeMethod(form.get(), "handleStartClicked", Q_ARG(bool, false)));
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(QuizConfigTest, DefaultConfirmationIsTheModalLongQuizDialog)
{
    mainWindow.m_isUsbBaseConnected = true;
    toolbar.setResult("isMobileOnly", false);
    for (const char *button : {"btnNo", "btnYes"}) {
        toolbar.clearCalls();
        form->show();
        fill("Quiz", "120", "1", "1");
        ASSERT_TRUE(QMetaObject::invokeMethod(form.get(), "handleStartClicked", Q_ARG(bool, false)));
        // The dialog can be looked up here because the slot has already returned: it is modal but
        // does not block in a nested event loop.
        QDialog *dialog = form->findChild<QDialog *>("dlgConfirmQuizStart");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_TRUE(dialog->isVisible());
        // Becomes null once the dialog is destroyed. Waiting for that keeps the next round's
        // lookup by name from finding the old dialog.
        QPointer<QDialog> watched(dialog);
        auto *press = dialog->findChild<QPushButton *>(button);
        ASSERT_NE(press, nullptr);
        press->click();
        ASSERT_TRUE(waitUntil([&] { return watched.isNull(); }));
        const bool started = QByteArray(button) == "btnYes";
        EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), started ? 1 : 0) << button;
        // No leaves the form open with its values and creates nothing; Yes creates one quiz and
        // hides the form.
        EXPECT_EQ(form->isVisible(), !started) << button;
        EXPECT_EQ(field("numberQ")->text(), "120");
    }
}

TEST_F(QuizConfigTest, CountReplyFillsTheDefaultsAndShowsTheForm)
{
    clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp = 2;
    clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = 0.5;
    clsVellCourseSettings::g_lastQuizDefaultResultsSharing = true;

    struct Case
    {
        QString url;
        QString prefix;
        QString failure; // empty: none; otherwise how the reason text begins
    };
    // Each reply raises the count it leaves by one; a count in a reply replaces it.
    const QList<Case> cases{
        {"data:application/json,%7B%22count%22%3A3%7D", "Quiz 4 - ", ""},
        {"data:application/json,%7B%22other%22%3A9%7D", "Quiz 5 - ", ""},
        {"data:application/json,", "Quiz 6 - ", "Empty reply from course quiz count query"},
        {"data:application/json,%7Bbroken", "Quiz 7 - ", "Invalid data from course quiz count query"},
        {"file:///nonexistent/quiz-count.json", "Quiz 8 - ", "Class info request failed due to a network error: "},
        {"data:application/json,%7B%22count%22%3A%22x%22%7D", "Quiz 1 - ", ""},
    };
    for (const Case &c : cases) {
        // Hidden first, so that the wait below ends on this reply and not on the previous one. The
        // number is filled in to prove that the reply clears it.
        form->hide();
        form->setNumberQString("7");
        QSignalSpy failed(form.get(), &QuizConfig::on_failedToReceiveQuizCount);
        const int activations = mainWindow.activations;
        // The date is read before and after the reply, and either is accepted, in case midnight
        // passes in between.
        const QString before = QDate::currentDate().toString("MM/dd/yy");
        deliverReply(c.url);
        ASSERT_TRUE(waitUntil([&] { return form->isVisible(); })) << c.url.toStdString();
        const QString after = QDate::currentDate().toString("MM/dd/yy");

        const QString name = field("quizName")->text();
        EXPECT_TRUE(name == c.prefix + before || name == c.prefix + after) << name.toStdString();
        ASSERT_EQ(failed.size(), c.failure.isEmpty() ? 0 : 1) << c.url.toStdString();
        if (!c.failure.isEmpty()) {
            // Only the beginning is compared, because a reason can end with details of the
            // particular failure.
            EXPECT_TRUE(failed.at(0).at(0).toString().startsWith(c.failure))
                << failed.at(0).at(0).toString().toStdString();
        }
        EXPECT_TRUE(field("numberQ")->text().isEmpty());
        EXPECT_EQ(field("pointsForCorrectResp")->text(), "2.00");
        EXPECT_EQ(field("pointsPerQ")->text(), "0.50");
        EXPECT_EQ(total(), "2.50");
        EXPECT_TRUE(child<QRadioButton>("shareRadioButton")->isChecked());
        // Name and points are filled in, but the number of questions is blank, so the quiz cannot
        // be started yet.
        EXPECT_FALSE(host.enabled());
        // Failed replies bring the application forward too: a failure is announced, yet the form
        // still opens with its defaults.
        EXPECT_EQ(mainWindow.activations, activations + 1);
    }
}

TEST_F(QuizConfigTest, CancelAndCloseAnnounceTheCancel)
{
    QSignalSpy cancelled(form.get(), &QuizConfig::on_CancelClicked);
    form->show();
    ASSERT_TRUE(QMetaObject::invokeMethod(form.get(), "handleCancelClicked", Q_ARG(bool, true)));
    EXPECT_FALSE(form->isVisible());
    // Exactly one announcement: the slot hides the form without also setting off the one that
    // closing makes.
    EXPECT_EQ(cancelled.size(), 1);
    form->show();
    // close() returns true when the form accepts it, so closing the window counts as a cancel and
    // is not refused.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(cancelled.size(), 2);

    // display only asks for the course; no request leaves the form.
    toolbar.clearCalls();
    form->display();
    // The toolbar sees a single request, for the course id, and the form stays hidden. In the
    // reply test above it was an arriving count that made it visible.
    EXPECT_EQ(toolbar.callNames(), QStringList{"getCourseId"});
    EXPECT_FALSE(form->isVisible());
}
