#include "ui/quiz/QuizzingSetup.h"

#include "api/clsVellCourseSettings.h"
#include "implementations/IDesignStyle.h"
#include "ui/quiz/QuizQNumValidator.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/dialogs/dlgConfirmQuizStart.h"
#include "ui/quizprompts/QuizzingSetupTestSupport.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

namespace {

// Fills the inherited style sheet member with a recognisable value, so the layout test can tell
// that the form took its sheet from the style object it was given.
class QuizzingSetupStyle : public IDesignStyle
{
public:
    QuizzingSetupStyle() { m_quizzingSetupStyleSheet = QStringLiteral("QWidget#QuizzingSetup { color: #123456; }"); }
};

// A finished reply with a given error and body.
class CannedCountReply : public QNetworkReply
{
public:
    // The device must be open before anything can be read from it. setFinished() only sets the
    // state and emits no finished signal, so a test has to hand the reply to the form itself.
    CannedCountReply(QNetworkReply::NetworkError error, const QByteArray &body)
        : m_body(body)
    {
        open(QIODevice::ReadOnly);
        setError(error, error == NoError ? QString() : QStringLiteral("Connection refused"));
        setFinished(true);
    }
    void abort() override {}
    // Counts the unread part of the body plus whatever the base class has already buffered.
    // Leaving out either part would make a reader believe the data ended early.
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    // Copies at most what is left and moves the read position on. For the body [4], requests of 2
    // bytes return 2, then 1, then 0.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_body.size() - m_read);
        memcpy(data, m_body.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

// Gives each test a fresh form wired to local doubles, and undoes the changes to global state
// afterwards.
class QuizzingSetupForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global main window pointer is set before the form is built and cleared after the
        // form is gone, so the form never lives without one.
        IMainWindow::g_singleton = &mainWindow;
        // These settings are static and outlive a test. Without saving them, points set here would
        // show up as proposals in whichever test runs next.
        savedDefaultPoints = clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion;
        savedPoints = clsVellCourseSettings::g_lastQuizPointsPerQuestion;
        form = std::make_unique<QuizzingSetup>(&style, &toolbar);
        failures = std::make_unique<QSignalSpy>(form.get(), &QuizzingSetup::on_failedToReceiveQuizCount);
        cancels = std::make_unique<QSignalSpy>(form.get(), &QuizzingSetup::on_CancelClicked);
    }
    void TearDown() override
    {
        // The form goes first, while the toolbar, style and main window it was built with still
        // exist.
        form.reset();
        IMainWindow::g_singleton = nullptr;
        clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = savedDefaultPoints;
        clsVellCourseSettings::g_lastQuizPointsPerQuestion = savedPoints;
    }

    // Looks the button up by object name on each call, so it also works after a test has replaced
    // the form. The result is null if the name is not found.
    QPushButton *button(const char *name) { return form->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QGroupBox *group(const char *name) { return form->findChild<QGroupBox *>(QString::fromLatin1(name)); }

    // Shows the form the way a request that cannot be sent does.
    void showForm()
    {
        // An empty course id means no request can be sent. The call returns false and the form is
        // already visible on return, with no event loop needed.
        EXPECT_FALSE(form->handleRequestCourseQuizCount(QString()));
        ASSERT_TRUE(form->isVisible());
    }

    // Declared ahead of the form, as are style and toolbar, so they are destroyed after it.
    ActivatingMainWindow mainWindow;
    QuizzingSetupStyle style;
    TestToolbar toolbar;
    std::unique_ptr<QuizzingSetup> form;
    std::unique_ptr<QSignalSpy> failures;
    std::unique_ptr<QSignalSpy> cancels;
    double savedDefaultPoints = 0;
    double savedPoints = 0;
};

TEST_F(QuizzingSetupForm, FormWidgetsTextsAndWindow)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("QuizzingSetup"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorix Duruv"));
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(form->size(), QSize(526, 500));
    // Minimum and maximum equal to the size make the form fixed: the user cannot resize it.
    EXPECT_EQ(form->minimumSize(), QSize(526, 500));
    EXPECT_EQ(form->maximumSize(), QSize(526, 500));
    EXPECT_EQ(form->styleSheet(), style.getQuizzingSetupStyleSheet());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags
                 & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint));

    const struct
    {
        const char *name;
        const char *kind;
        QRect geometry;
        const char *text;
    } widgets[] = {
        {"quizzingTitle", "QLabel", QRect(0, -1, 526, 51), "Quizzing Setup"},
        {"quizzingDesc", "QLabel", QRect(36, 70, 454, 48),
         "Quizzing allows students to respond to a multi-question activity at their own pace."},
        {"quizNameGroupBox", "QGroupBox", QRect(36, 160, 446, 41), "Quiz Name"},
        {"numberQGroupBox", "QGroupBox", QRect(36, 220, 446, 41), ""},
        {"pointsPerQGroupBox", "QGroupBox", QRect(36, 280, 446, 41), "Points Per Question"},
        {"quizName", "QLineEdit", QRect(10, 14, 431, 20), ""},
        {"numberQ", "QLineEdit", QRect(10, 14, 431, 20), ""},
        {"pointsPerQ", "QLineEdit", QRect(10, 14, 431, 20), ""},
        {"questionType", "QLabel", QRect(36, 350, 261, 16), "Question type: Multiple Choice"},
        {"cancel", "QPushButton", QRect(310, 420, 75, 31), "Cancel"},
        {"start", "QPushButton", QRect(400, 420, 75, 31), "Start"},
        {"quizzingLowBar", "QLabel", QRect(0, 50, 526, 5), ""},
    };
    for (const auto &row : widgets) {
        SCOPED_TRACE(row.name);
        QWidget *widget = form->findChild<QWidget *>(QString::fromLatin1(row.name));
        ASSERT_NE(widget, nullptr);
        // Compares the exact class name, so a widget of a derived class with its own meta object
        // would fail too.
        EXPECT_STREQ(widget->metaObject()->className(), row.kind);
        EXPECT_EQ(widget->geometry(), row.geometry);
        // Stays empty for a widget of none of the types below, and texts are read by type because
        // labels, boxes, buttons and fields have no common text getter.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            text = box->title();
        else if (auto *push = qobject_cast<QPushButton *>(widget))
            text = push->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        EXPECT_EQ(text, QString::fromUtf8(row.text));
    }
    EXPECT_EQ(setupField(*form, "quizName")->parentWidget(), group("quizNameGroupBox"));
    EXPECT_EQ(setupField(*form, "numberQ")->parentWidget(), group("numberQGroupBox"));
    EXPECT_EQ(setupField(*form, "pointsPerQ")->parentWidget(), group("pointsPerQGroupBox"));
    EXPECT_EQ(setupField(*form, "numberQ")->placeholderText(), QStringLiteral("Number of Questions"));
    EXPECT_NE(qobject_cast<const QuizQNumValidator *>(setupField(*form, "numberQ")->validator()), nullptr);

    QWidget *chain[] = {setupField(*form, "quizName"), setupField(*form, "numberQ"), setupField(*form, "pointsPerQ"),
                        button("cancel"), button("start")};
    // Checks neighbouring pairs, hence the i + 1 bound: five widgets give four comparisons.
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        QWidget *next = chain[i]->nextInFocusChain();
        // The focus chain also holds widgets that Tab skips, such as labels and group boxes, so
        // the walk passes over them. It stops on returning to its start, which avoids an endless
        // loop when nothing else takes Tab.
        while (next != chain[i] && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, chain[i + 1]) << i;
    }
}

TEST_F(QuizzingSetupForm, FieldValidators)
{
    const struct
    {
        const char *field;
        QString input;
        QValidator::State expected;
    } rows[] = {
        {"quizName", QString(50, QLatin1Char('n')), QValidator::Acceptable},
        {"quizName", QString(51, QLatin1Char('n')), QValidator::Invalid},
        {"quizName", QString(), QValidator::Intermediate},
        {"pointsPerQ", QStringLiteral("12.5"), QValidator::Acceptable},
        {"pointsPerQ", QStringLiteral("999"), QValidator::Acceptable},
        {"pointsPerQ", QStringLiteral("0"), QValidator::Acceptable},
        {"pointsPerQ", QStringLiteral("-1"), QValidator::Invalid},
        {"pointsPerQ", QStringLiteral("1000"), QValidator::Invalid},
        {"pointsPerQ", QStringLiteral("1.234"), QValidator::Invalid},
        {"pointsPerQ", QStringLiteral("1e2"), QValidator::Invalid},
        {"numberQ", QStringLiteral("200"), QValidator::Acceptable},
        {"numberQ", QStringLiteral("201"), QValidator::Invalid},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.field) + " \"" + row.input.toStdString() + "\"");
        const QValidator *validator = setupField(*form, row.field)->validator();
        ASSERT_NE(validator, nullptr);
        QString input = row.input;
        // The cursor is placed at the end, where it would be after typing the text.
        int pos = input.size();
        EXPECT_EQ(validator->validate(input, pos), row.expected);
    }

    // Typing goes through the validator: the 51st character and a 201 never land.
    QLineEdit *name = setupField(*form, "quizName");
    name->setText(QString(50, QLatin1Char('n')));
    // Moves the cursor to the end without selecting. With a selection, the typed X would replace
    // text and the length check would prove nothing.
    name->end(false);
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(name->text().size(), 50);
    QLineEdit *count = setupField(*form, "numberQ");
    count->clear();
    // 2 and 20 are accepted on the way, then the last key would make 201, which is Invalid, so the
    // field drops it and keeps 20.
    QTest::keyClicks(count, QStringLiteral("201"));
    EXPECT_EQ(count->text(), QStringLiteral("20"));
}

TEST_F(QuizzingSetupForm, NumberOfQuestionsDrivesTitleAndStart)
{
    const struct
    {
        const char *text;
        bool startEnabled;
    } rows[] = {{"", false}, {"0", false}, {"1", true}, {"99", true}, {"200", true}, {"007", true}};
    QLineEdit *count = setupField(*form, "numberQ");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        // A line edit signals a change only when its text differs. Going through 5 first makes
        // sure that the empty row also triggers the handler, and that Start is enabled before the
        // rows that must disable it.
        count->setText(QStringLiteral("5"));
        count->setText(QString::fromLatin1(row.text));
        EXPECT_EQ(button("start")->isEnabled(), row.startEnabled);
        // *row.text is the first character, which is zero for the empty string. The group title
        // therefore appears only once the field has text, when the placeholder is no longer shown.
        EXPECT_EQ(group("numberQGroupBox")->title(), *row.text ? QStringLiteral("Number of Questions") : QString());
    }
    // Text that slips past the validator and does not fit in 32 bits.
    form->numOfQuestionsChanged(QStringLiteral("99999999999"));
    EXPECT_FALSE(button("start")->isEnabled());
}

TEST_F(QuizzingSetupForm, ShowingWithoutCountProposesTheNextNameAndDefaults)
{
    // 2.5 has a fraction, so the check also shows that the proposal is not rounded to a whole
    // number.
    clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = 2.5;
    // A leftover number from before the showing, which has to be cleared and must not leave Start
    // enabled.
    setupField(*form, "numberQ")->setText(QStringLiteral("12"));
    showForm();
    // With no count from the server, the first showing of a new form proposes number 2.
    EXPECT_EQ(setupField(*form, "quizName")->text(), proposedQuizName(2));
    EXPECT_TRUE(setupField(*form, "numberQ")->text().isEmpty());
    EXPECT_EQ(setupField(*form, "pointsPerQ")->text(), QStringLiteral("2.5"));
    EXPECT_FALSE(button("start")->isEnabled());
    EXPECT_EQ(mainWindow.activations, 1);
    // A request that could not be sent is not reported as a failure: the user simply gets the
    // form.
    EXPECT_EQ(failures->count(), 0);

    // Without a connection manager the request is not sent either; every
    // showing counts one more quiz.
    clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = 3;
    toolbar.m_courseId = QStringLiteral("course-1");
    // Hidden first, so that the visibility check after display() proves a new showing.
    form->hide();
    form->display();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(setupField(*form, "quizName")->text(), proposedQuizName(3));
    EXPECT_EQ(setupField(*form, "pointsPerQ")->text(), QStringLiteral("3"));
    EXPECT_EQ(mainWindow.activations, 2);
}

TEST_F(QuizzingSetupForm, CountReplyOutcomes)
{
    const struct
    {
        const char *what;
        QNetworkReply::NetworkError error;
        QByteArray body;
        // The proposal is the count plus one: 4 gives 5 and 0 gives 1. A count held as a string
        // reads as 0 and also gives 1, while a reply without a usable count falls back to 2.
        int proposed;
        // Null where no failure signal is expected. That includes valid JSON without a count key,
        // which falls back to 2 silently.
        const char *failure;
    } rows[] = {
        {"count", QNetworkReply::NoError, R"({"count": 4})", 5, nullptr},
        {"count zero", QNetworkReply::NoError, R"({"count": 0})", 1, nullptr},
        {"count not a number", QNetworkReply::NoError, R"({"count": "4"})", 1, nullptr},
        {"other key", QNetworkReply::NoError, R"({"total": 4})", 2, nullptr},
        {"array", QNetworkReply::NoError, "[4]", 2, nullptr},
        {"empty body", QNetworkReply::NoError, "", 2, "Empty reply from course quiz count query"},
        {"not JSON", QNetworkReply::NoError, "count=4", 2, "Invalid data from course quiz count query"},
        {"network error", QNetworkReply::ConnectionRefusedError, R"({"count": 4})", 2,
         "Class info request failed due to a network error: Connection refused"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // A new form per row resets the running quiz number, which would otherwise grow with each
        // showing and spoil the expected names.
        form = std::make_unique<QuizzingSetup>(&style, &toolbar);
        // The fixture's own failure spy was attached to the form just replaced, so the new one
        // needs its own.
        QSignalSpy failed(form.get(), &QuizzingSetup::on_failedToReceiveQuizCount);
        auto *reply = new CannedCountReply(row.error, row.body);
        form->handleCourseQuizCountComplete(reply);
        // The form shows once control is back in the event loop.
        EXPECT_FALSE(form->isVisible());
        ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
        EXPECT_EQ(setupField(*form, "quizName")->text(), proposedQuizName(row.proposed));
        if (row.failure) {
            // Must hold before at(0) is read, so it is an ASSERT and ends the test on a mismatch.
            ASSERT_EQ(failed.count(), 1);
            EXPECT_EQ(failed.at(0).at(0).toString().toStdString(), row.failure);
        } else {
            EXPECT_EQ(failed.count(), 0);
        }
    }
}

TEST_F(QuizzingSetupForm, StartBelow100CreatesTheQuizAtOnce)
{
    showForm();
    setupField(*form, "quizName")->setText(QStringLiteral("Week 3"));
    // 99 is the highest number that starts a quiz without a question first. The next test covers
    // 100.
    setupField(*form, "numberQ")->setText(QStringLiteral("99"));
    setupField(*form, "pointsPerQ")->setText(QStringLiteral("12.5"));
    QTest::mouseClick(button("start"), Qt::LeftButton);

    EXPECT_EQ(form->findChild<dlgConfirmQuizStart *>(), nullptr);
    // By the time the click returns, the form is hidden and the toolbar has been called, with no
    // waiting in between.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(toolbar.callCount(QStringLiteral("handleCreateQuiz")), 1);
    EXPECT_EQ(form->m_quizName, QStringLiteral("Week 3"));
    EXPECT_EQ(form->m_numberOfQuestions, 99);
    EXPECT_DOUBLE_EQ(form->m_pointsPerQuestion, 12.5);
    // The points also go to the static setting, from where they outlast this form.
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsPerQuestion, 12.5);
    // Hiding after a successful Start must not be taken for a cancel.
    EXPECT_EQ(cancels->count(), 0);
}

TEST_F(QuizzingSetupForm, StartFrom100AsksFirst)
{
    // Declining comes first and leaves the form open, so the second pass also shows that a new
    // attempt works after a refusal.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        // The toolbar lives through both passes, so its call record is emptied to make the counts
        // below apply to one pass.
        toolbar.clearCalls();
        showForm();
        setupField(*form, "numberQ")->setText(QStringLiteral("100"));
        // Empty points do not block Start. They are stored as 0, which the confirming pass checks
        // at the end.
        setupField(*form, "pointsPerQ")->setText(QString());
        QTest::mouseClick(button("start"), Qt::LeftButton);

        auto *dialog = form->findChild<dlgConfirmQuizStart *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->isModal());
        EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("lblDetails"))
                        ->text()
                        .startsWith(QStringLiteral("This quiz has 100 questions")));
        // The open question must not have created anything yet: the call may only follow a Yes.
        EXPECT_EQ(toolbar.callCount(QStringLiteral("handleCreateQuiz")), 0);

        QTest::mouseClick(
            dialog->findChild<QPushButton *>(confirm ? QStringLiteral("btnYes") : QStringLiteral("btnNo")),
            Qt::LeftButton);
        // The dialog is removed by a deferred delete, which ordinary event processing can leave
        // queued outside a running exec() loop. The lambda sends those events itself until the
        // child is gone, so the next pass cannot find the old dialog.
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return form->findChild<dlgConfirmQuizStart *>() == nullptr;
        }));
        EXPECT_EQ(toolbar.callCount(QStringLiteral("handleCreateQuiz")), confirm ? 1 : 0);
        // A refusal returns the user to the form, while a confirmation hides it.
        EXPECT_EQ(form->isVisible(), !confirm);
        if (confirm) {
            EXPECT_EQ(form->m_numberOfQuestions, 100);
            EXPECT_DOUBLE_EQ(form->m_pointsPerQuestion, 0);
        }
    }
}

TEST_F(QuizzingSetupForm, CancelAndCloseSignalOnce)
{
    showForm();
    QTest::mouseClick(button("cancel"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(cancels->count(), 1);

    showForm();
    // Closing the window counts as a cancel as well. The spy covers both showings, so the total
    // going from 1 to 2 means one signal per way out.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(cancels->count(), 2);
    EXPECT_EQ(toolbar.callCount(QStringLiteral("handleCreateQuiz")), 0);
}

} // namespace
