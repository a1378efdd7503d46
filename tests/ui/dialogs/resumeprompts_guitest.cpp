/*
 * Pins the two resume prompts, one for a class session and one for an event session, to exact
 * expected values. The form tests read a newly built dialog: window, texts, geometry, styles and
 * tab order. The answer rows run through one template, which shows, answers and checks the same
 * prompt twice. The time test swaps the process's time zone and default locale while a LocalZone
 * lives, and gets both back when it goes out of scope.
 */
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/dialogs/dlgConfirmResumeEventSession.h"

#include "implementations/clsFontStyles.h"
#include "ui/dialogs/PromptTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Added to a button's own style constant to build the expected sheet. The class prompt's Resume
// button has a focus rule without a background, so its row spells that rule out.
const char *const focusWhite = "QPushButton:focus {background-color: white; border: 2px solid #0565C0;}";

TEST(ResumePrompts, ClassFormTextsWindowAndTabOrder)
{
    dlgConfirmResumeClassSession dialog;
    expectPromptWindow(dialog, QSize(516, 266), Qt::FramelessWindowHint, true, false, false);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgConfirmResumeClassSession"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    EXPECT_EQ(dialog.styleSheet(), clsFontStyles::DLG_STYLESHEET);
    EXPECT_EQ(promptLabel(dialog, "lblPrompt")->text(), QStringLiteral("Resume session already running?"));
    EXPECT_EQ(promptLabel(dialog, "lblPrompt_explain")->text(),
              QStringLiteral("You can resume the session already in progress or start a new one.\nStarting a new "
                             "session will end the one currently running. \n\nSession in progress"));
    // The text a new dialog has until setStartTimeUTC replaces it.
    EXPECT_EQ(promptLabel(dialog, "lblPrompt_time")->text(), QStringLiteral("Date Text"));
    EXPECT_EQ(promptLabel(dialog, "lblPrompt_time")->styleSheet(),
              dlgConfirmResumeClassSession::STYLE_LABEL_STARTED_DATE_TIME);

    const struct
    {
        const char *name;
        const char *text;
        const char *tip;
        QRect geometry;
        QString style;
    } buttons[] = {
        {"btnResume", "&Resume", "Resume existing class session", QRect(417, 210, 79, 36),
         dlgConfirmResumeClassSession::STYLE_BUTTON_RESUME + "QPushButton:focus {border: 2px solid #0565C0;}"},
        {"btnStartNew", "&Start New Class Session", "Start a new class session. Existing session will be closed.",
         QRect(208, 210, 191, 36), dlgConfirmResumeClassSession::STYLE_BUTTON_CREATE_NEW + focusWhite},
        {"btnCancel", "&Cancel", "", QRect(20, 210, 79, 36),
         dlgConfirmResumeClassSession::STYLE_BUTTON_CANCEL + focusWhite},
    };
    for (const auto &row : buttons) {
        SCOPED_TRACE(row.name);
        QPushButton *button = promptButton(dialog, row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(row.tip));
        EXPECT_EQ(button->geometry(), row.geometry);
        EXPECT_EQ(button->styleSheet(), row.style);
        // Auto-default lets Return press the button that has focus, which the Return row of
        // answerCases depends on.
        EXPECT_TRUE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
        EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    }
    // Compares direct neighbours in the focus chain, so a widget of any kind between two buttons
    // fails this.
    EXPECT_EQ(promptButton(dialog, "btnResume")->nextInFocusChain(), promptButton(dialog, "btnStartNew"));
    EXPECT_EQ(promptButton(dialog, "btnStartNew")->nextInFocusChain(), promptButton(dialog, "btnCancel"));
}

TEST(ResumePrompts, EventFormHasNoStartNew)
{
    dlgConfirmResumeEventSession dialog;
    expectPromptWindow(dialog, QSize(516, 266), Qt::FramelessWindowHint, true, false, false);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgConfirmResumeEventSession"));
    EXPECT_EQ(promptButton(dialog, "btnStartNew"), nullptr);
    EXPECT_EQ(promptLabel(dialog, "lblPrompt_explain")->text(),
              QStringLiteral("You can resume the session already in progress.\n\nSession in progress"));
    EXPECT_EQ(promptButton(dialog, "btnResume")->toolTip(), QStringLiteral("Resume existing class session"));
    EXPECT_EQ(promptButton(dialog, "btnCancel")->styleSheet(),
              dlgConfirmResumeEventSession::STYLE_BUTTON_CANCEL + focusWhite);
    EXPECT_EQ(promptButton(dialog, "btnResume")->nextInFocusChain(), promptButton(dialog, "btnCancel"));
}

// How the answer reaches the prompt, what it emits, and whether the prompt is
// still shown while the toolbar's directly connected handler runs.
struct AnswerCase
{
    const char *name;
    bool eventPrompt;
    std::function<void(QDialog &)> answer;
    Decision::DECIDED_t expected;
    bool visibleDuringHandler;
};

void clickButton(QDialog &d, const char *name)
{
    QTest::mouseClick(promptButton(d, name), Qt::LeftButton);
}

// The class rows expect the prompt to be hidden already when on_decided is handled, the event rows
// expect it still visible: the class prompt hides before it emits, the event prompt after. Escape
// goes to the dialog itself and must give the same decision as the Cancel button.
const AnswerCase answerCases[] = {
    {"class Resume", false, [](QDialog &d) { clickButton(d, "btnResume"); }, Decision::DECIDED_RESUME_SESSION, false},
    {"class Start New", false, [](QDialog &d) { clickButton(d, "btnStartNew"); }, Decision::DECIDED_START_NEW_SESSION,
     false},
    {"class Cancel", false, [](QDialog &d) { clickButton(d, "btnCancel"); }, Decision::DECIDED_CANCEL, false},
    {"class Escape", false, [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, Decision::DECIDED_CANCEL, false},
    {"class Return on Start New", false,
     [](QDialog &d) { QTest::keyClick(promptButton(d, "btnStartNew"), Qt::Key_Return); },
     Decision::DECIDED_START_NEW_SESSION, false},
    {"event Resume", true, [](QDialog &d) { clickButton(d, "btnResume"); }, Decision::DECIDED_RESUME_SESSION, true},
    {"event Cancel", true, [](QDialog &d) { clickButton(d, "btnCancel"); }, Decision::DECIDED_CANCEL, true},
    {"event Escape", true, [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, Decision::DECIDED_CANCEL, true},
};

template <typename Prompt>
void runAnswerCase(const AnswerCase &c)
{
    Prompt dialog;
    QSignalSpy decided(&dialog, &Prompt::on_decided);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Starts as the opposite of the expected value, so a handler that did not run shows up as a
    // mismatch: an event row expects true and starts from false.
    bool visibleDuringHandler = !c.visibleDuringHandler;
    // Sender and receiver share a thread, so this runs inside the emit and sees the prompt as it
    // is at that moment.
    QObject::connect(&dialog, &Prompt::on_decided, &dialog, [&] { visibleDuringHandler = dialog.isVisible(); });

    // Two running-meeting statuses in a row reuse the same window.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        c.answer(dialog);
        // One signal for each answer: the total is 1 after the first round and 2 after the second.
        // The assert also keeps last() off an empty spy.
        ASSERT_EQ(decided.count(), round + 1);
        EXPECT_EQ(decided.last().at(0).value<Decision::DECIDED_t>(), c.expected);
        EXPECT_EQ(visibleDuringHandler, c.visibleDuringHandler);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Answers only hide the prompt: no accept, no reject.
    EXPECT_EQ(finished.count(), 0);
}

TEST(ResumePrompts, AnswersEmitTheDecisionAndHide)
{
    for (const AnswerCase &c : answerCases) {
        SCOPED_TRACE(c.name);
        // A failed assert inside runAnswerCase leaves that function alone, so the remaining rows
        // still run.
        if (c.eventPrompt)
            runAnswerCase<dlgConfirmResumeEventSession>(c);
        else
            runAnswerCase<dlgConfirmResumeClassSession>(c);
    }
}

// Sets the process's time zone (POSIX TZ) and the default locale for one test.
class LocalZone
{
public:
    // The old values are saved in the initialiser list, before the body overwrites them. m_hadTz
    // is kept apart because qgetenv gives an empty array both for an unset variable and for an
    // empty one.
    LocalZone(const char *tz, const QLocale &locale)
        : m_oldTz(qgetenv("TZ"))
        , m_hadTz(qEnvironmentVariableIsSet("TZ"))
        , m_oldLocale(QLocale())
    {
        qputenv("TZ", tz);
        tzset();
        QLocale::setDefault(locale);
    }
    // A TZ that was not set is removed again rather than set to empty, since the two can select
    // different zones. tzset has to follow the change, because it makes the C library read the
    // variable again.
    ~LocalZone()
    {
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        tzset();
        QLocale::setDefault(m_oldLocale);
    }

private:
    QByteArray m_oldTz;
    bool m_hadTz;
    QLocale m_oldLocale;
};

TEST(ResumePrompts, StartTimeShowsLocalTimeInEnglish)
{
    // One hour ahead of UTC, with a system language that is not English.
    LocalZone zone("QXT-1", QLocale(QLocale::German, QLocale::Germany));
    // The zone is in place before these rows are built. In POSIX notation a minus sign means ahead
    // of UTC, so 14:05 UTC becomes 15:05 and shows as 3:05 PM. The LocalTime rows need no shift
    // and check the edges of the 12-hour clock: 0:30 is 12:30 AM and 12:30 is 12:30 PM. An invalid
    // time leaves just the prefix.
    const struct
    {
        const char *name;
        QDateTime start;
        const char *expected;
    } rows[] = {
        {"UTC afternoon", QDateTime(QDate(2026, 12, 15), QTime(14, 5), Qt::UTC),
         "Started: 3:05 PM Tuesday, December 15, 2026"},
        {"ISO with milliseconds", QDateTime::fromString(QStringLiteral("2026-12-15T14:05:00.000Z"), Qt::ISODateWithMs),
         "Started: 3:05 PM Tuesday, December 15, 2026"},
        {"half past midnight", QDateTime(QDate(2026, 3, 1), QTime(0, 30), Qt::LocalTime),
         "Started: 12:30 AM Sunday, March 1, 2026"},
        {"half past noon", QDateTime(QDate(2026, 3, 1), QTime(12, 30), Qt::LocalTime),
         "Started: 12:30 PM Sunday, March 1, 2026"},
        {"invalid", QDateTime::fromString(QString(), Qt::ISODateWithMs), "Started: "},
    };
    // Both prompts serve all rows, so each call has to replace the text of the row before; the
    // invalid row has to clear the March date.
    dlgConfirmResumeClassSession classPrompt;
    dlgConfirmResumeEventSession eventPrompt;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        classPrompt.setStartTimeUTC(row.start);
        eventPrompt.setStartTimeUTC(row.start);
        EXPECT_EQ(promptLabel(classPrompt, "lblPrompt_time")->text(), QString::fromLatin1(row.expected));
        EXPECT_EQ(promptLabel(eventPrompt, "lblPrompt_time")->text(), QString::fromLatin1(row.expected));
    }
}

} // namespace
