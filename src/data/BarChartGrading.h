#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class clsVellBarData;

// Grading by clicks and the answer keys of one results chart, worked on the
// records behind its bars: which records a click grades, the change each
// grading reports (gradingChanged carries the chart's ten-argument record),
// the best answer, the multiple-answer header rows, and where a quiz or poll
// key goes. The chart keeps its widgets, layout and label map, and reaches
// this class through Rows; the widget guards of a poll key change awaiting
// the cloud stay with the chart. GUI thread only.
class BarChartGrading : public QObject
{
    Q_OBJECT

public:
    enum class Layout { Vertical, Horizontal, HorizontalNoTopLabel, Unknown };

    // The chart's settings at the moment of a grading.
    struct Settings
    {
        int questionType = 0;
        bool shortAnswerCaseSensitive = false;
        bool anonymous = false;
        // The short-answer case-sensitivity feature flag.
        bool saCaseSensitivityFeature = true;
    };

    // What the grading reads of its chart and the changes only the chart can make.
    class Rows
    {
    public:
        virtual ~Rows() = default;
        virtual Layout gradingLayout() const = 0;
        virtual Settings gradingSettings() const = 0;
        // Records of the vertical bars and of the horizontal rows, in row
        // order; null for a row without a record.
        virtual QList<clsVellBarData *> verticalRecords() const = 0;
        virtual QList<clsVellBarData *> horizontalRecords() const = 0;
        // The chart's bar count, which the rows of a horizontal chart may exceed while it is rebuilt.
        virtual int gradedBarCount() const = 0;
        // The label map: student answers by label (a key row is kept out of it until it is edited).
        virtual bool hasBar(const QString &label) const = 0;
        virtual bool hasBarAnyCase(const QString &label) const = 0;
        virtual clsVellBarData *getBarData(const QString &label) const = 0;
        virtual clsVellBarData *getBarDataAnyCase(const QString &label) const = 0;
        // Whether the map holds the label for a record other than this one.
        virtual bool hasLabelBesides(const clsVellBarData *record, const QString &label,
                                     Qt::CaseSensitivity cs) const = 0;
        virtual void setGraded(bool graded) = 0;
        // A key row of a quiz the grading made; the chart takes it over.
        virtual void addKeyRow(clsVellBarData *record) = 0;
        virtual void removeRow(clsVellBarData *record) = 0;
        // The poll key pass on the row showing the record, through the chart,
        // which remembers the row for the cloud's confirmation unless isIgnoreApiError.
        virtual void regradePollKeyRow(clsVellBarData *keyRecord, bool isIgnoreApiError, bool isDelete) = 0;
    };

    // Labels of the chart view's three multiple-answer header charts.
    static const QString MA_CORRECT_LABEL;
    static const QString MA_PARTIALLY_CORRECT_LABEL;
    static const QString MA_INCORRECT_LABEL;

    explicit BarChartGrading(Rows &rows, QObject *parent = nullptr);

    // Clicks. False when the click changed no grade (the layout then stays).
    bool clickVertical(clsVellBarData *record);
    bool clickRow(clsVellBarData *record, bool isFromUser);
    void togglePreferred(clsVellBarData *record);

    // Multiple-answer header rows.
    void setCorrectAnswerList(const QList<QString> &list);
    QList<QString> correctAnswerList() const { return m_correctAnswerList; }
    void closeAccordionOn(const QString &label);

    // Answer keys.
    clsVellBarData *getOtherBarData() const;
    QString answerKey() const { return m_answerKey; }
    QString oldAnswerKey() const { return m_oldAnswerKey; }
    void removeOldAnswerKeyForQuiz(const QString &oldAnswerKey);
    // False when the chart was left as it was and its layout need not run.
    bool addNewAnswerKeyForQuiz(const QString &newAnswerKey);
    void removeOldAnswerKeyForPoll(const QString &oldAnswerKey);
    void addNewAnswerKeyForPoll(const QString &newAnswerKey, const QString &oldAnswerKey);
    // The key is deleted with its button: saved as old, cleared on the row.
    bool deletePollKey();
    // The poll's key row; false (and a warning) for any other record.
    static bool isPollKeyRecord(const clsVellBarData *record);
    // The pass before the cloud request; false when it did not run (anonymous).
    bool regradeBeforeSave(clsVellBarData *keyRecord, bool isDelete);
    // The pass after the cloud's answer on the pending key row; true when the
    // change is settled (confirmed) and the row is no longer pending.
    bool settleAfterSave(clsVellBarData *keyRecord, int status);

signals:
    void gradingChanged(QStringList barsAffected, int totalBars, int correctBars, QStringList triggerAnswerList,
                        QList<bool> isTriggerCorrectList, QString otherAnswer, bool isOtherCorrect, bool isOther,
                        bool isRevert, bool isDelete);
    void gradeAnnounced(clsVellBarData *record, bool isCorrect, int correctCount);
    void preferredChanged(clsVellBarData *current, clsVellBarData *previous);
    void preferredCorrectNotSet();
    void quizOtherBarClicked();
    void accordionOpen();
    void accordionClosed();
    // The single student answer left after a delete went out; the deleted key is to be sent again later.
    void deletedKeyResendDue();
    void repaintWanted();

private:
    // One grading change as gradingChanged reports it.
    struct Change
    {
        QStringList barsAffected;
        int totalBars = 0;
        int correctBars = 0;
        QStringList triggerAnswerList;
        QList<bool> isTriggerCorrectList;
        QString otherAnswer;
        bool isOtherCorrect = false;
        bool isOther = false;
        bool isRevert = false;
        bool isDelete = false;
    };
    // Counting pass over the horizontal rows.
    struct Tally
    {
        int totalBars = 0;
        int correctBars = 0;
        int preferredIndex = -1;
    };
    enum class OtherRule { CountAlways, UnlessLabelled, UnlessKeyLabelled };

    void handleMAHBarClick(clsVellBarData *record);
    bool handleUserClickOnAnswerKey(clsVellBarData *record);
    bool toggleClickedRow(clsVellBarData *record, Change &change);
    void walkGradedRows(const Tally &tally, Change &change);
    void moveInstructorAnswerOutOfTriggers(bool isQuiz, Change &change);
    QString joinedCorrectLabels() const;
    Tally tallyRows(OtherRule rule, const QString &keyLabel) const;
    int countCorrectRows(int *preferredYes) const;
    void normaliseToUngraded(QStringList &barsAffected);
    bool beginGradedWalk(const Tally &tally, Change &change);
    static Change keyRowChange(const QString &label);
    bool isAnswerMatchExact() const;
    clsVellBarData *matchStudentBar(const QString &answer) const;
    void blankAnswerKeyRow(clsVellBarData *other, const QString &studentAnswer);
    bool markAnswerKeyRowCorrect(clsVellBarData *other, clsVellBarData **student);
    clsVellBarData *findQuizAnswerKeyData(const QString &answerKey) const;
    bool isShown(const clsVellBarData *record) const;
    void emitChange(const Change &change);

    Rows &m_rows;
    QList<QString> m_correctAnswerList;
    QString m_answerKey;
    QString m_oldAnswerKey;
};
