/*
 * Keeps a bar's value, its datatype and its grading in step through small setters. The selection
 * governs the preferred state: setters that leave a bar other than correct also put the preferred
 * state back to PREFERRED_NA. Count setters switch the datatype silently, while the float and text
 * setters log a switch as critical. The sum and bar count are read through pointers into the
 * chart, so they follow it without any notice.
 */
#include "data/clsVellBarData.h"

#include "util/qxlog.h"

#include <QDateTime>

clsVellBarData::clsVellBarData(bool isOther, QObject *parent, bool isLatex)
    : QObject(parent)
    , m_isOther(isOther)
    , m_isLatex(isLatex)
{
}

clsVellBarData::~clsVellBarData() = default;

void clsVellBarData::setCorrect()
{
    // Marking a correct bar again keeps the first time, so the time tells when the bar became
    // correct, not when it was last marked.
    if (m_selection == SELECTION_CORRECT)
        return;
    m_selection = SELECTION_CORRECT;
    m_timeMarkedCorrect = QDateTime::currentMSecsSinceEpoch();
}

void clsVellBarData::setIncorrect(bool ungradedInstead)
{
    m_preferred = PREFERRED_NA;
    m_selection = ungradedInstead ? SELECTION_UNGRADED : SELECTION_INCORRECT;
    m_timeMarkedCorrect = -1;
}

void clsVellBarData::setPreferred(PREFERRED_t p)
{
    // Grade before calling this: asking for PREFERRED_YES on an ungraded bar stores PREFERRED_NA.
    m_preferred = (m_selection == SELECTION_CORRECT) ? p : PREFERRED_NA;
}

void clsVellBarData::setSelection(GRADESELECTION_t s, PREFERRED_t p)
{
    m_selection = s;
    m_preferred = (s == SELECTION_CORRECT) ? p : PREFERRED_NA;
}

bool clsVellBarData::isUndefinedOther() const
{
    return m_isOther && m_label.isEmpty() && !isCorrect();
}

void clsVellBarData::setCount(int n)
{
    m_count = n;
    m_datatype = DATATYPE_COUNT;
}

void clsVellBarData::incrementCount(int n)
{
    m_count += n;
    m_datatype = DATATYPE_COUNT;
}

void clsVellBarData::setDatatype(DATATYPE_t t)
{
    const DATATYPE_t old = m_datatype;
    m_datatype = t;
    // Setting the same kind again keeps the value.
    if (t == old)
        return;
    qCDebug(qxCategory) << "setDatatype"
                        << "switched datatype, was" << old << "now" << t;
    // Clears the kind switched to, not the one left. A count of 7 survives the switch to float,
    // and becomes 0 on the switch back to count.
    clearValueOfKind(t);
}

void clsVellBarData::resetValue()
{
    clearValueOfKind(m_datatype);
}

void clsVellBarData::clearValueOfKind(DATATYPE_t t)
{
    switch (t) {
    case DATATYPE_FLOAT:
        m_floatValue = 0.0;
        break;
    case DATATYPE_TEXT:
        if (!m_text.isNull())
            m_text = QString();
        break;
    default:
        m_count = 0;
        break;
    }
}

void clsVellBarData::setFloat(double v)
{
    if (m_datatype != DATATYPE_FLOAT) {
        qCCritical(qxCategory) << "setFloat"
                               << "value" << v << "switched datatype, was" << m_datatype << "now float";
        // Set directly, since setDatatype() would clear a value that is overwritten next anyway.
        m_datatype = DATATYPE_FLOAT;
    }
    m_floatValue = v;
}

void clsVellBarData::setText(QString s)
{
    if (m_datatype != DATATYPE_TEXT) {
        qCCritical(qxCategory) << "setText"
                               << "value" << s << "switched datatype, was" << m_datatype << "now text";
        m_datatype = DATATYPE_TEXT;
    }
    m_text = s;
}

void clsVellBarData::setQuestionType(clsQuestionTypes::POLL_QUESTION_TYPE t)
{
    if (t != m_questionType)
        qCDebug(qxCategory) << "setQuestionType"
                            << "changed from" << m_questionType << "to" << t;
    m_questionType = t;
}

void clsVellBarData::reset()
{
    // Lighter than renew(): the question type, m_isOther and the chart's bindings stay.
    m_datatype = DATATYPE_COUNT;
    m_selection = SELECTION_UNGRADED;
    m_preferred = PREFERRED_NA;
    m_count = 0;
    if (!m_label.isNull())
        m_label = QString();
}

void clsVellBarData::renew()
{
    m_datatype = DATATYPE_COUNT;
    m_questionType = clsQuestionTypes::POLL_QUESTION_UNKNOWN;
    m_isQuiz = false;
    m_accordionClosed = true;
    m_label = QString();
    m_isOther = false;
    m_count = 0;
    // Cuts the tie to the chart, so getSum() and getBarCount() give 0 until it binds the bar
    // again.
    m_sum = nullptr;
    m_barCount = nullptr;
    m_floatValue = 0.0;
    m_text = QString();
    m_selection = SELECTION_UNGRADED;
    m_timeMarkedCorrect = -1;
    m_preferred = PREFERRED_NA;
}

int clsVellBarData::getSum() const
{
    return m_sum ? *m_sum : 0;
}

int clsVellBarData::getBarCount() const
{
    return m_barCount ? *m_barCount : 0;
}
