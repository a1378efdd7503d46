// Grading by clicks and the answer keys of a results chart, on its records
// alone: a small stand-in for the chart's rows and label map, clicks and key
// changes in, grades and every reported event out, in order.

#include "api/clsQuestionTypes.h"
#include "data/BarChartGrading.h"
#include "data/clsVellBarData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QMap>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Bar = clsVellBarData;
using Layout = BarChartGrading::Layout;

constexpr int kSA = clsQuestionTypes::POLL_QUESTION_SA;
constexpr int kNumeric = clsQuestionTypes::POLL_QUESTION_NUMERIC;
constexpr int kMC = clsQuestionTypes::POLL_QUESTION_MC;
constexpr int kMA = clsQuestionTypes::POLL_QUESTION_MA;

// The chart's rows as the grading sees them: a row list, the label map that
// keeps other rows out as the chart's adding does, and the pending key row.
struct Rows : BarChartGrading::Rows
{
    // Turns each signal into one line of the log. The lambdas are connected without a context
    // object and so run inside the emitting call, which makes the order of the lines the order of
    // emission.
    Rows()
    {
        auto name = [](const Bar *b) { return b ? b->getLabel() : QStringLiteral("null"); };
        // The line reads: affected rows, total/correct, triggers with + or -, the other answer
        // with its sign, then flags O, R and D. For example "change Paris,London,Rome, | 3/1 |
        // Paris+ | - | " ends its row list with the empty label of the other row. Without flags
        // the line ends in a space, which the expected texts repeat.
        QObject::connect(&grading, &BarChartGrading::gradingChanged,
                         [this](QStringList affected, int total, int correct, QStringList triggers,
                                QList<bool> corrects, QString other, bool otherCorrect, bool isOther, bool revert,
                                bool del) {
                             QStringList t;
                             for (int i = 0; i < triggers.size(); ++i)
                                 t << triggers[i] + (corrects.value(i) ? "+" : "-");
                             QString flags = QString(isOther ? "O" : "") + (revert ? "R" : "") + (del ? "D" : "");
                             log << QStringLiteral("change %1 | %2/%3 | %4 | %5%6 | %7")
                                        .arg(affected.join(','))
                                        .arg(total)
                                        .arg(correct)
                                        .arg(t.isEmpty() ? QStringLiteral("-") : t.join(','), other,
                                             otherCorrect ? "+" : "-", flags);
                         });
        QObject::connect(&grading, &BarChartGrading::gradeAnnounced, [this, name](Bar *b, bool correct, int n) {
            log << QStringLiteral("announce %1%2 %3").arg(name(b), correct ? "+" : "-").arg(n);
        });
        QObject::connect(&grading, &BarChartGrading::preferredChanged, [this, name](Bar *cur, Bar *prev) {
            log << QStringLiteral("preferred %1 was %2").arg(name(cur), name(prev));
        });
        QObject::connect(&grading, &BarChartGrading::preferredCorrectNotSet, [this] { log << "no best answer"; });
        QObject::connect(&grading, &BarChartGrading::quizOtherBarClicked, [this] { log << "quiz key clicked"; });
        QObject::connect(&grading, &BarChartGrading::accordionOpen, [this] { log << "open"; });
        QObject::connect(&grading, &BarChartGrading::accordionClosed, [this] { log << "closed"; });
        QObject::connect(&grading, &BarChartGrading::deletedKeyResendDue, [this] { log << "resend later"; });
    }

    // Creates a row owned by this struct and returns a plain pointer to it. On horizontal layouts
    // an other row or an empty label stays out of the label map, so look-ups by label miss it
    // although it is in the row list.
    Bar *add(const QString &label, int count = 0, bool isOther = false, bool isQuiz = false)
    {
        owned.push_back(std::make_unique<Bar>(isOther));
        Bar *b = owned.back().get();
        b->m_label = label;
        b->m_isQuiz = isQuiz;
        b->setCount(count);
        rows << b;
        if (layout == Layout::Vertical || (!label.isEmpty() && !isOther))
            labels[label] = b;
        return b;
    }
    // The instructor types an answer on the other row: re-keyed, then marked correct.
    void type(Bar *b, const QString &text)
    {
        b->m_label = text;
        // erase() already returns the next position, so the iterator is advanced only when nothing
        // was erased.
        for (auto it = labels.begin(); it != labels.end();)
            it = it.value() == b ? labels.erase(it) : std::next(it);
        labels[text] = b;
        // A click toggles, so a row that is already correct is left alone; clicking it would take
        // its mark away.
        if (!b->isCorrect())
            grading.clickRow(b, false);
    }
    // Searches the row list by current label, not the label map, so it also finds key rows that
    // were never mapped. It gives null when no row matches.
    Bar *row(const QString &label) const
    {
        for (Bar *b : rows) {
            if (b->getLabel() == label)
                return b;
        }
        return nullptr;
    }
    // One digit for each row in list order: 0 ungraded, 1 correct, 2 not correct. With B marked
    // among A to E this is 21222.
    QString grades() const
    {
        QString out;
        for (Bar *b : rows)
            out += QString::number(b->m_selection);
        return out;
    }
    // One digit for each row in the same order: 2 is the best answer, 1 a row marked as not the
    // best, 0 a row without a preference.
    QString preferred() const
    {
        QString out;
        for (Bar *b : rows)
            out += QString::number(b->m_preferred);
        return out;
    }

    Layout gradingLayout() const override { return layout; }
    BarChartGrading::Settings gradingSettings() const override { return settings; }
    // Exactly one of the two record lists is filled, depending on the layout; HorizontalNoTopLabel
    // counts as horizontal.
    QList<Bar *> verticalRecords() const override { return layout == Layout::Vertical ? rows : QList<Bar *>(); }
    QList<Bar *> horizontalRecords() const override { return layout == Layout::Vertical ? QList<Bar *>() : rows; }
    int gradedBarCount() const override { return static_cast<int>(rows.size()); }
    bool hasBar(const QString &label) const override { return labels.contains(label); }
    bool hasBarAnyCase(const QString &label) const override { return getBarDataAnyCase(label); }
    Bar *getBarData(const QString &label) const override { return labels.value(label); }
    // The map is sorted by key, so if two labels differ only in case, the one sorting first is
    // returned: Paris before paris.
    Bar *getBarDataAnyCase(const QString &label) const override
    {
        for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
            if (QString::compare(it.key(), label, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return nullptr;
    }
    // Skips the record itself, so a row is not taken for a duplicate of its own label; the caller
    // chooses whether case matters.
    bool hasLabelBesides(const Bar *record, const QString &label, Qt::CaseSensitivity cs) const override
    {
        for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
            if (it.value() != record && QString::compare(it.key(), label, cs) == 0)
                return true;
        }
        return false;
    }
    void setGraded(bool g) override { graded = g; }
    // Takes ownership of the record, which must therefore come from new and must not be deleted by
    // the caller. The label map is left as it is, so hasBar() does not report the new row.
    void addKeyRow(Bar *record) override
    {
        owned.emplace_back(record);
        rows << record;
        log << "add " + record->getLabel();
    }
    // Takes the record out of the row list only. It stays alive in owned, so pointers that the
    // grading or a test still holds remain valid.
    void removeRow(Bar *record) override
    {
        rows.removeAll(record);
        log << "remove " + record->getLabel();
    }
    // Plays the part of the chart's save step: it notes the row as waiting for an answer, unless
    // errors are to be ignored, and regrades at once. No answer arrives by itself; a test gives it
    // through settleAfterSave().
    void regradePollKeyRow(Bar *keyRecord, bool isIgnoreApiError, bool isDelete) override
    {
        pending = isIgnoreApiError ? nullptr : keyRecord;
        grading.regradeBeforeSave(keyRecord, isDelete);
    }

    Layout layout = Layout::Horizontal;
    BarChartGrading::Settings settings;
    std::vector<std::unique_ptr<Bar>> owned;
    QList<Bar *> rows;
    QMap<QString, Bar *> labels;
    bool graded = false;
    Bar *pending = nullptr;
    QStringList log;
    // Has to remain the last member: it is built with a reference to this object after the rows,
    // map and log exist, and it is destroyed before the records it works on.
    BarChartGrading grading{*this};
};

// Both overloads convert to std::string, which the test library prints readably; joined by line
// breaks, a failed event list is shown line by line.
std::string text(const QStringList &lines)
{
    return lines.join('\n').toStdString();
}

std::string text(const QString &line)
{
    return line.toStdString();
}

// One step of a chart's life: build the rows, bring them into a state, act, then compare events
// and final grades. A row removed by the action has no digit in grades.
struct Case
{
    const char *name;
    int questionType;
    Layout layout;
    std::function<void(Rows &)> fill;
    // Steps before the one checked; their events are dropped.
    std::function<void(Rows &)> before;
    std::function<void(Rows &)> act;
    QStringList events;
    QString grades;
};

void run(const Case &c, bool saFeature = false, bool caseSensitive = false)
{
    SCOPED_TRACE(c.name);
    Rows r;
    // The layout is set before the rows are filled, because add() reads it to decide which labels
    // enter the map.
    r.layout = c.layout;
    r.settings.questionType = c.questionType;
    r.settings.saCaseSensitivityFeature = saFeature;
    r.settings.shortAnswerCaseSensitive = caseSensitive;
    c.fill(r);
    // A case without preparation passes null, which leaves the function empty; calling it then
    // would throw.
    if (c.before)
        c.before(r);
    // Cleared after the preparation, so only events of the checked action are compared.
    r.log.clear();
    c.act(r);
    EXPECT_EQ(text(r.log), text(c.events));
    EXPECT_EQ(text(r.grades()), text(c.grades));
}

void abcde(Rows &r)
{
    for (const char *l : {"A", "B", "C", "D", "E"})
        r.add(QString::fromLatin1(l), 1);
}

// Paris, London, Rome and an undefined other row.
void poll(Rows &r)
{
    r.add("Paris", 3);
    r.add("London", 1);
    r.add("Rome", 1);
    r.add(QString(), 0, true);
}

// A short-answer poll whose key row holds the key; its events dropped.
Bar *pollWithKey(Rows &r, const char *key)
{
    r.settings.questionType = kSA;
    poll(r);
    r.grading.addNewAnswerKeyForPoll(QString::fromLatin1(key), QString());
    r.log.clear();
    return r.rows[3];
}

// The label must belong to an existing row: row() gives null for an unknown one, and that null
// would go straight to the grading.
void click(Rows &r, const char *label)
{
    r.grading.clickRow(r.row(QString::fromLatin1(label)), true);
}

void vclick(Rows &r, const char *label)
{
    r.grading.clickVertical(r.row(QString::fromLatin1(label)));
}

// A change names the clicked row first, then the rows except those still correct. Marking C after
// A lists C,B,D,E, and its triggers A-,AC+ say that the answer A alone no longer counts while A
// with C does. Un-marking the only correct row resets all grades to 0 and so lists all rows. In
// the polls the undefined other row is listed with an empty name, but the total stays 3.
TEST(BarGradingClicks, ClicksToGradesAndChanges)
{
    // clang-format off
    const Case cases[] = {
        {"multiple choice: B marked", kMC, Layout::Vertical, abcde, nullptr, [](Rows &r) { vclick(r, "B"); },
         {"announce B+ 1", "change B,A,C,D,E | 5/1 | B+ | - | "}, "21222"},
        {"multiple choice: the only correct un-marked", kMC, Layout::Vertical, abcde,
         [](Rows &r) { vclick(r, "B"); }, [](Rows &r) { vclick(r, "B"); },
         {"announce B- 0", "change B,A,C,D,E | 5/0 | B- | - | "}, "00000"},
        {"multiple answer: C after A", kMA, Layout::Vertical, abcde, [](Rows &r) { vclick(r, "A"); },
         [](Rows &r) { vclick(r, "C"); }, {"announce C+ 2", "change C,B,D,E | 5/2 | A-,AC+ | - | "}, "12122"},
        {"multiple answer: A after A and C", kMA, Layout::Vertical, abcde,
         [](Rows &r) { vclick(r, "A"), vclick(r, "C"); }, [](Rows &r) { vclick(r, "A"); },
         {"announce A- 1", "change A,B,D,E | 5/1 | AC-,C+ | - | "}, "22122"},
        {"short answer: Paris marked, the undefined other row not counted", kSA, Layout::Horizontal, poll,
         nullptr, [](Rows &r) { click(r, "Paris"); },
         {"announce Paris+ 1", "change Paris,London,Rome, | 3/1 | Paris+ | - | "}, "1222"},
        {"short answer: the only correct un-marked", kSA, Layout::Horizontal, poll,
         [](Rows &r) { click(r, "Paris"); }, [](Rows &r) { click(r, "Paris"); },
         {"announce Paris- 0", "change Paris,London,Rome, | 3/0 | Paris- | - | "}, "0000"},
        {"two correct without a best answer, once per click", kSA, Layout::Horizontal, poll,
         [](Rows &r) { click(r, "Paris"); }, [](Rows &r) { click(r, "London"); },
         {"announce London+ 2", "no best answer", "change London,Rome, | 3/2 | London+ | - | "}, "1122"},
        {"a new correct answer beside the best one", kSA, Layout::Horizontal, poll,
         [](Rows &r) { click(r, "Paris"), click(r, "London"), r.row("Paris")->setPreferred(Bar::PREFERRED_YES); },
         [](Rows &r) { click(r, "Rome"); },
         {"preferred Rome was null", "announce Rome+ 3", "change Rome, | 3/3 | Rome+ | - | "}, "1112"},
        {"the best answer left alone is sent again, no longer best", kSA, Layout::Horizontal, poll,
         [](Rows &r) { click(r, "Paris"), click(r, "London"), r.row("Paris")->setPreferred(Bar::PREFERRED_YES); },
         [](Rows &r) { click(r, "London"); },
         {"announce London- 1", "change London,Rome, | 3/1 | London-,Paris+ | - | "}, "1222"},
        {"a quiz key row nobody chose is removed after its change", kSA, Layout::Horizontal,
         [](Rows &r) { r.add("Paris", 3, false, true); },
         [](Rows &r) { r.grading.addNewAnswerKeyForQuiz("Lyon"); }, [](Rows &r) { click(r, "Lyon"); },
         {"quiz key clicked", "announce Lyon- 0", "change Lyon,Paris | 2/0 | - | Lyon- | O", "remove Lyon"}, "0"},
        {"a quiz key row students chose stays as their answer", kSA, Layout::Horizontal,
         [](Rows &r) { r.add("Paris", 3, false, true), r.add("Lyon", 2, false, true); },
         [](Rows &r) { r.grading.addNewAnswerKeyForQuiz("Lyon"); }, [](Rows &r) { click(r, "Lyon"); },
         {"quiz key clicked", "announce Lyon- 0", "change Lyon,Paris | 2/0 | - | Lyon- | O"}, "00"},
        {"a poll's correct answer equal to its key removes the key", kSA, Layout::Horizontal, poll,
         [](Rows &r) { r.grading.addNewAnswerKeyForPoll("paris", QString()); }, [](Rows &r) { click(r, "Paris"); },
         {"change ,Paris,London,Rome | 3/0 | - | paris- | O"}, "0000"},
        {"multiple-answer header opens, then closes", kMA, Layout::Horizontal,
         [](Rows &r) { r.add(BarChartGrading::MA_PARTIALLY_CORRECT_LABEL, 2); },
         [](Rows &r) { click(r, "Partially Correct"); }, [](Rows &r) { click(r, "Partially Correct"); },
         {"closed"}, "0"},
        {"the correct header only repaints", kMA, Layout::Horizontal,
         [](Rows &r) { r.add(BarChartGrading::MA_CORRECT_LABEL, 2); }, nullptr, [](Rows &r) { click(r, "Correct"); },
         {}, "0"},
    };
    // clang-format on
    for (const Case &c : cases)
        run(c);
}

TEST(BarGradingClicks, InstructorAnswerEqualToAStudentAnswerCountsOnce)
{
    // Case sensitivity off: paris typed beside the correct Paris is one correct answer.
    const Case same{"case-insensitive",
                    kSA,
                    Layout::Horizontal,
                    [](Rows &r) { r.add("Paris", 3), r.add({}, 0, true); },
                    [](Rows &r) { click(r, "Paris"); },
                    [](Rows &r) { r.type(r.rows[1], "paris"); },
                    {"announce paris+ 1", "change paris | 2/1 | - | paris+ | O"},
                    "11"};
    // Both rows end with grade 1, yet the correct count announced is 1, because the two labels are
    // equal when case is ignored.
    run(same);
    // A copy keeps rows and steps identical, so the different events come from the case setting
    // alone: two distinct correct answers are counted, and with none of them preferred the missing
    // best answer is reported too.
    Case apart = same;
    apart.name = "case-sensitive";
    apart.events = {"announce paris+ 2", "no best answer", "change paris | 2/2 | - | paris+ | O"};
    run(apart, false, true);
}

TEST(BarGradingClicks, SingleCorrectShortAnswerIsSentAgainUnderTheCaseSensitivityFlag)
{
    const Case off{"flag off",
                   kSA,
                   Layout::Horizontal,
                   poll,
                   [](Rows &r) { click(r, "Paris"), click(r, "London"); },
                   [](Rows &r) { click(r, "London"); },
                   {"announce London- 1", "change London,Rome, | 3/1 | London- | - | "},
                   "1222"};
    run(off);
    // Un-marking London leaves Paris as the single correct answer. With the flag on, Paris+ goes
    // out in the same change beside London-; the counts, the affected rows and the grades 1222
    // stay as they are.
    Case on = off;
    on.name = "flag on";
    on.events = {"announce London- 1", "change London,Rome, | 3/1 | London-,Paris+ | - | "};
    run(on, true);
    // A numeric question is not sent again whatever the flag.
    Case numeric = off;
    numeric.name = "numeric, flag on";
    numeric.questionType = kNumeric;
    run(numeric, true);
}

TEST(BarGradingClicks, AnonymousChartsAndBestAnswerRules)
{
    Rows r;
    poll(r);
    r.settings.anonymous = true;
    {
        LogCapture log(LogCapture::Warnings);
        // A refused click returns false and must leave no trace: the event log and the grades are
        // both checked afterwards.
        EXPECT_FALSE(r.grading.clickRow(r.row("Paris"), true));
        EXPECT_TRUE(log.anyContains("ignoring click, anon"));
    }
    EXPECT_TRUE(r.log.isEmpty());
    EXPECT_EQ(text(r.grades()), "0000");

    r.settings.anonymous = false;
    // Two correct rows are needed before a best answer can move from one to the other.
    click(r, "Paris");
    click(r, "London");
    r.log.clear();
    // The best answer moves between correct rows and cannot be taken away.
    r.row("Paris")->setPreferred(Bar::PREFERRED_NOT);
    r.row("London")->setPreferred(Bar::PREFERRED_YES);
    // Paris takes the preference and London drops to not preferred in one step, which gives 2100.
    r.grading.togglePreferred(r.row("Paris"));
    EXPECT_EQ(text(r.preferred()), "2100");
    {
        LogCapture log(LogCapture::Warnings);
        r.grading.togglePreferred(r.row("Paris"));
        EXPECT_TRUE(log.anyContains("cannot unselect preferred"));
    }
    r.grading.togglePreferred(r.row("Rome")); // not correct: no preference to move
    // Three toggles leave a single event: the one on the current best answer and the one on Rome
    // change nothing.
    EXPECT_EQ(text(r.log), text(QStringList{"preferred Paris was London"}));
    EXPECT_EQ(text(r.preferred()), "2100");
}

TEST(BarGradingClicks, MultipleAnswerHeaderLabelAndAccordions)
{
    Rows r;
    // The label already carries an answer list, so the new one has to replace the text in
    // parentheses and not be added after it. Letters are shown in upper case: b and d give (B, D).
    r.add(BarChartGrading::MA_CORRECT_LABEL + " (A)", 2);
    r.grading.setCorrectAnswerList({"b", "d"});
    EXPECT_EQ(r.rows[0]->getLabel(), "Correct (B, D)");
    // An empty list keeps the parentheses, so the label still has the place the next list is
    // written to.
    r.grading.setCorrectAnswerList({});
    EXPECT_EQ(r.rows[0]->getLabel(), "Correct ()");
    EXPECT_EQ(r.grading.correctAnswerList(), QList<QString>());

    Rows p;
    p.settings.questionType = kMA;
    Bar *header = p.add(BarChartGrading::MA_PARTIALLY_CORRECT_LABEL, 2);
    click(p, "Partially Correct");
    EXPECT_FALSE(header->m_accordionClosed);
    p.grading.closeAccordionOn(BarChartGrading::MA_INCORRECT_LABEL); // another header's
    EXPECT_FALSE(header->m_accordionClosed);
    p.grading.closeAccordionOn(BarChartGrading::MA_PARTIALLY_CORRECT_LABEL);
    EXPECT_TRUE(header->m_accordionClosed);
    // closeAccordionOn() closes without an event, so the log holds only the opening click; closing
    // by a click is what reports closed, as the click table shows.
    EXPECT_EQ(text(p.log), text(QStringList{"open"}));
}

// ---- Answer keys

TEST(BarGradingKeys, QuizKeys)
{
    // The first label is in lower case so that the key Paris matches it only when case is ignored.
    // The row then becomes the key row instead of a second one being added, and its label changes
    // to the key's spelling once the change has gone out.
    auto quiz = [](Rows &r) { r.add("paris", 3, false, true), r.add("Rome", 1, false, true); };
    // clang-format off
    const Case cases[] = {
        {"an empty key changes nothing", kSA, Layout::Horizontal, quiz, nullptr,
         [](Rows &r) { EXPECT_FALSE(r.grading.addNewAnswerKeyForQuiz(QString())); }, {}, "00"},
        {"a key matching a student answer in any case takes that row", kSA, Layout::Horizontal, quiz, nullptr,
         [](Rows &r) { r.grading.addNewAnswerKeyForQuiz("Paris"); },
         {"announce paris+ 1", "change paris,Rome | 2/1 | - | paris+ | O"}, "12"},
        {"a key on a row already correct reports it at once", kSA, Layout::Horizontal, quiz,
         [](Rows &r) { click(r, "paris"); }, [](Rows &r) { r.grading.addNewAnswerKeyForQuiz("Paris"); },
         {"change Paris | 2/1 | - | Paris+ | O"}, "12"},
        {"a numeric key nobody gave gets a row of its own", kNumeric, Layout::Horizontal,
         [](Rows &r) { r.add("3.5", 2, false, true); }, nullptr,
         [](Rows &r) { r.grading.addNewAnswerKeyForQuiz("4"); },
         {"add 4", "announce 4+ 1", "change 4,3.5 | 2/1 | - | 4+ | O"}, "21"},
        {"a key changed from A to B: A un-marked and removed, then B placed", kSA, Layout::Horizontal,
         [](Rows &r) { r.add("B", 2, false, true); }, [](Rows &r) { r.grading.addNewAnswerKeyForQuiz("A"); },
         [](Rows &r) { r.grading.removeOldAnswerKeyForQuiz("A"), r.grading.addNewAnswerKeyForQuiz("B"); },
         {"announce A- 0", "change A,B | 2/0 | - | A- | O", "remove A", "announce B+ 1",
          "change B | 1/1 | - | B+ | O"},
         "1"},
    };
    // clang-format on
    for (const Case &c : cases)
        run(c);

    Rows r;
    quiz(r);
    r.grading.addNewAnswerKeyForQuiz("Rome");
    EXPECT_EQ(r.grading.answerKey(), "Rome");
    // An empty key is refused before anything is stored, so the earlier key remains in force.
    r.grading.addNewAnswerKeyForQuiz(QString());
    EXPECT_EQ(r.grading.answerKey(), "Rome");
    // The students' own row now serves as the key row; no separate row stands beside it.
    EXPECT_TRUE(r.row("Rome")->isOther());
}

TEST(BarGradingKeys, PollKeyChangeThenTheCloudsAnswer)
{
    struct PollCase
    {
        const char *name;
        // The status passed to settleAfterSave(): in this table 4 keeps the new key and 3 brings
        // the old one back.
        int status;
        QStringList afterAnswer;
        bool settled;
        QString otherLabel;
        QString grades;
    };
    const PollCase cases[] = {
        {"stored", 4, {}, true, "London", "2121"},
        {"not stored: the old key comes back",
         3,
         {"no best answer", "change Paris,Rome | 4/3 | - | Paris+ | OR"},
         false,
         "Paris",
         "1121"},
    };
    for (const PollCase &c : cases) {
        SCOPED_TRACE(c.name);
        Rows r;
        Bar *other = pollWithKey(r, "Paris");

        // The key goes from Paris to London: removed for good, then placed pending the cloud.
        r.grading.removeOldAnswerKeyForPoll("what the argument says");
        EXPECT_EQ(r.grading.oldAnswerKey(), "Paris");
        // The removal leaves nothing waiting for an answer, while placing the new key leaves its
        // row pending until it is settled.
        EXPECT_EQ(r.pending, nullptr);
        r.grading.addNewAnswerKeyForPoll("London", "Paris");
        EXPECT_EQ(r.pending, other);
        // First the key row loses Paris, so only the three student rows count: 3/0. Then it holds
        // London and counts as a fourth row. The student row London becomes correct with it, but
        // the two equal labels count as one correct answer: 4/1.
        EXPECT_EQ(text(r.log), text((QStringList{"change ,Paris,London,Rome | 3/0 | - | Paris- | O",
                                                 "change London,Paris,Rome | 4/1 | - | London+ | O"})));
        r.log.clear();

        EXPECT_EQ(r.grading.settleAfterSave(other, c.status), c.settled);
        EXPECT_EQ(text(r.log), text(c.afterAnswer));
        EXPECT_EQ(other->getLabel(), c.otherLabel);
        // In the order Paris, London, Rome, key row, 2121 has both London rows correct. After the
        // old key returns, 1121 has Paris and the key row correct, and London keeps its mark.
        EXPECT_EQ(text(r.grades()), text(c.grades));
        EXPECT_EQ(r.grading.answerKey(), "London");
        // Both outcomes leave the two remembered keys as they were: settling works on the row, not
        // on these.
        EXPECT_EQ(r.grading.oldAnswerKey(), "Paris");
    }

    // An empty key to remove does nothing.
    Rows r;
    poll(r);
    r.grading.removeOldAnswerKeyForPoll(QString());
    EXPECT_TRUE(r.log.isEmpty());
}

TEST(BarGradingKeys, PollKeyDeletedWithItsButton)
{
    Rows r;
    Bar *other = pollWithKey(r, "Lima");

    ASSERT_TRUE(r.grading.deletePollKey());
    EXPECT_TRUE(r.grading.regradeBeforeSave(other, true));
    // The key row is listed first with an empty name because its label is already cleared, while
    // Lima- still names the deleted key. The D marks a deletion.
    EXPECT_EQ(text(r.log), text(QStringList{"change ,Paris,London,Rome | 3/0 | - | Lima- | OD"}));
    // The deleted key stays available as the old key although the current one is empty.
    EXPECT_EQ(r.grading.oldAnswerKey(), "Lima");
    EXPECT_TRUE(r.grading.answerKey().isEmpty());
    EXPECT_EQ(text(r.grades()), "0000");

    // Beside a single remaining best answer, that answer goes out and the deleted key again later.
    Rows s;
    s.settings.questionType = kSA;
    poll(s);
    click(s, "Rome");
    s.grading.addNewAnswerKeyForPoll("Lima", QString());
    s.row("Rome")->setPreferred(Bar::PREFERRED_YES);
    s.log.clear();
    ASSERT_TRUE(s.grading.deletePollKey());
    s.grading.regradeBeforeSave(s.rows[3], true);
    // Rome is the one correct answer left, so the change carries Rome+ as trigger and leaves Rome
    // out of the affected rows. The notice to send the deleted key again comes before that change.
    EXPECT_EQ(text(s.log), text((QStringList{"resend later", "change ,Paris,London | 3/1 | Rome+ | Lima- | OD"})));
    // Rome stays correct, so the emptied key row is graded 2 like the other rows; in the first
    // part nothing correct was left and all grades went back to 0.
    EXPECT_EQ(text(s.grades()), "2212");
}

TEST(BarGradingKeys, NothingToActOn)
{
    struct NoOp
    {
        const char *name;
        Layout layout;
        std::function<void(Rows &)> act;
        // A part of the expected log line, enough to tell which of the conditions stopped the
        // call.
        const char *warning;
    };
    const NoOp cases[] = {
        {"no other row on a vertical chart", Layout::Vertical,
         [](Rows &r) { r.grading.addNewAnswerKeyForPoll("K", QString()); }, "no other bar for vertical"},
        {"no other row on a chart without top labels", Layout::HorizontalNoTopLabel,
         [](Rows &r) { EXPECT_FALSE(r.grading.deletePollKey()); }, "no other bar for horizontal without top label"},
        {"a student row is no poll key row", Layout::Horizontal,
         [](Rows &r) { EXPECT_FALSE(BarChartGrading::isPollKeyRecord(r.rows[0])); }, "it is not other"},
        {"a quiz's key row is no poll key row", Layout::Horizontal,
         [](Rows &r) { EXPECT_FALSE(BarChartGrading::isPollKeyRecord(r.add("K", 0, true, true))); }, "it is not poll"},
    };
    for (const NoOp &c : cases) {
        SCOPED_TRACE(c.name);
        Rows r;
        // Set before the row is added, since add() depends on it.
        r.layout = c.layout;
        r.add("A", 1);
        LogCapture log(LogCapture::Warnings);
        c.act(r);
        EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.warning)));
        EXPECT_TRUE(r.log.isEmpty());
        // The quiz case adds a second row while acting, so it expects two zeros. add() itself
        // writes no event, which is why the log above must still be empty.
        EXPECT_EQ(r.grades(), "0" + QString(r.rows.size() > 1 ? "0" : ""));
    }
}

} // namespace
