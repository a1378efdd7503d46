#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include "api/clsQuestionTypes.h"

// The record behind one answer bar of a results chart: label, value, grading
// and a few display flags. A plain holder read and written directly by the
// charts and the grade; the grading operations keep selection, preferred
// state and time marked correct consistent.
class clsVellBarData : public QObject
{
public:
    enum GRADESELECTION_t : qint32 {
        SELECTION_UNGRADED = 0,
        SELECTION_CORRECT = 1,
        SELECTION_INCORRECT = 2,
        SELECTION_NEUTRAL = 3,
        SELECTION_PARTIALLY_CORRECT = 4,
    };

    enum PREFERRED_t : qint32 {
        PREFERRED_NA = 0,
        PREFERRED_NOT = 1,
        PREFERRED_YES = 2,
    };

    enum DATATYPE_t : qint32 {
        DATATYPE_COUNT = 0,
        DATATYPE_FLOAT = 1,
        DATATYPE_TEXT = 2,
    };

    explicit clsVellBarData(bool isOther = false, QObject *parent = nullptr, bool isLatex = false);
    ~clsVellBarData() override;

    QString getLabel() const { return m_label; }
    bool isOther() const { return m_isOther; }
    bool isCorrect() const { return m_selection == SELECTION_CORRECT; }
    PREFERRED_t getPreferred() const { return m_preferred; }

    // Grading.
    void setCorrect();
    void setIncorrect(bool ungradedInstead);
    void setPreferred(PREFERRED_t p);
    void setSelection(GRADESELECTION_t s, PREFERRED_t p);
    bool isUndefinedOther() const;

    // Values.
    void setCount(int n);
    void incrementCount(int n);
    void setDatatype(DATATYPE_t t);
    void resetValue();
    void setFloat(double v);
    void setText(QString s);
    void setQuestionType(clsQuestionTypes::POLL_QUESTION_TYPE t);
    void reset();
    // Back to the state of a new answer record; the formula flag stays.
    void renew();

    // Bindings to the owning chart; 0 until the chart binds them.
    int getSum() const;
    int getBarCount() const;

    DATATYPE_t m_datatype = DATATYPE_COUNT;
    clsQuestionTypes::POLL_QUESTION_TYPE m_questionType = clsQuestionTypes::POLL_QUESTION_UNKNOWN;
    bool m_isQuiz = false;
    bool m_accordionClosed = true;
    QString m_label;
    bool m_isOther = false;
    bool m_isLatex = false;
    int m_count = 0;
    int *m_sum = nullptr;      // the owning chart's value sum, not owned
    int *m_barCount = nullptr; // the owning chart's bar count, not owned
    double m_floatValue = 0.0;
    QString m_text;
    GRADESELECTION_t m_selection = SELECTION_UNGRADED;
    qint64 m_timeMarkedCorrect = -1; // ms since the epoch, UTC; -1 when not correct
    PREFERRED_t m_preferred = PREFERRED_NA;

private:
    void clearValueOfKind(DATATYPE_t t);
};
