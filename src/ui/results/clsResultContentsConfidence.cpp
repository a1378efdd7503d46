// The confidence rows of the result contents pane and the confidence
// details view.

#include "ui/results/clsResultContents.h"

#include "api/SendEventBeaconThread.h"
#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "util/qxlog.h"

#include <QLabel>
#include <QTimer>

void clsResultContents::setConfidenceBar(clsVellBarChart *chart, int confident, int rated)
{
    chart->show();
    chart->setBarValue(CONFIDENCE_BAR_LABEL, confident);
    chart->setBarValueSum(rated);
}

void clsResultContents::updateConfidenceRows(clsQuestionResults *questionData, int, bool, bool isConfidenceEnabled)
{
    // Nothing to show.
    if (!questionData || !isConfidenceEnabled) {
        m_widgetConfidenceHeader->hide();
        m_widgetConfidenceRows->hide();
        return;
    }
    const int state = questionData->m_questionState;
    if (state > clsQuestionResults::STATE_CLOSED)
        return;
    if (state == clsQuestionResults::STATE_LISTED || state == clsQuestionResults::STATE_DELETED) {
        m_widgetConfidenceHeader->hide();
        m_widgetConfidenceRows->hide();
        return;
    }

    m_widgetConfidenceHeader->hide();
    if (state == clsQuestionResults::STATE_RUNNING) {
        // Rated responses so far.
        for (QWidget *w :
             {static_cast<QWidget *>(m_chartConfidence), static_cast<QWidget *>(m_btnConfidenceDetails),
              static_cast<QWidget *>(m_labelConfidenceCountdown), static_cast<QWidget *>(m_labelConfidenceNoAnswer)})
            w->hide();
        const int responses = questionData->getResponseCountOnlyOneCountPerStudent();
        if (responses < 1) {
            m_labelConfidenceValue->setText(QStringLiteral("0/0"));
        } else {
            const int rated = questionData->getTotalConfidenceRatingCount();
            qCDebug(qxCategory) << "totalConfidenceRatingCount/responseCount=" << rated << responses;
            m_labelConfidenceValue->setText(QStringLiteral("%1/%2").arg(rated).arg(responses));
        }
        m_labelConfidenceValue->show();
        m_labelConfidenceDesc->setText(CONFIDENCE_POLL_RUNNING_DESC);
        m_labelConfidenceDesc->show();
        m_widgetConfidenceRows->show();
        return;
    }
    if (state == clsQuestionResults::STATE_STOP_REQUESTED) {
        // The grace period.
        m_confidenceCountdown = CONFIDENCE_COUNTDOWN_INITIAL_VALUE;
        for (QWidget *w :
             {static_cast<QWidget *>(m_chartConfidence), static_cast<QWidget *>(m_labelConfidenceValue),
              static_cast<QWidget *>(m_labelConfidenceDesc), static_cast<QWidget *>(m_labelConfidenceNoAnswer),
              static_cast<QWidget *>(m_btnConfidenceDetails)})
            w->hide();
        m_labelConfidenceCountdown->setText(CONFIDENCE_GRACE_PERIOD_DESC.arg(questionData->m_confidenceCountdown));
        m_labelConfidenceCountdown->show();
        m_widgetConfidenceRows->show();
        return;
    }

    // Closed: the confident share.
    m_labelConfidenceCountdown->hide();
    m_labelConfidenceNoAnswer->hide();
    const int rated = questionData->getTotalConfidenceRatingCount();
    int confident = 0;
    if (rated >= 1) {
        confident = questionData->getTotalConfidenceRatingCountForConfidentOrVeryConfident();
        m_labelConfidenceValue->setText(percentText(confident, rated));
        qCDebug(qxCategory)
            << "percentage(totalConfidenceRatingCountForConfidentOrVeryConfident/totalConfidenceRatingCount)="
            << m_labelConfidenceValue->text();
    } else {
        m_labelConfidenceValue->setText(QStringLiteral("0%"));
    }
    setConfidenceBar(m_chartConfidence, confident, rated);
    m_labelConfidenceValue->show();
    m_labelConfidenceDesc->setText(CONFIDENCE_AFTER_GRACE_PERIOD_DESC);
    m_labelConfidenceDesc->show();
    m_btnConfidenceDetails->show();
    m_widgetConfidenceRows->show();
    const int type = questionData->getQuestionType();
    if ((type == clsQuestionTypes::POLL_QUESTION_MA && isButtonActive(m_btnIndividualResponses))
        || (type == clsQuestionTypes::POLL_QUESTION_SA && isButtonActive(m_btnWordDuruv)))
        m_btnConfidenceDetails->hide();
}

void clsResultContents::handleConfidenceDetailsClicked(bool)
{
    // Counts.
    int rated = 0;
    int confident = 0;
    int notRated = 0;
    if (m_questionData) {
        const int responses = m_questionData->getResponseCountOnlyOneCountPerStudent();
        if (responses >= 1) {
            rated = m_questionData->getTotalConfidenceRatingCount();
            qCDebug(qxCategory) << "totalConfidenceRatingCount, responseCount="
                                << QStringLiteral("%1, %2").arg(rated).arg(responses);
            confident = m_questionData->getTotalConfidenceRatingCountForConfidentOrVeryConfident();
            notRated = responses - rated;
        }
    }
    // The details header row takes over the summary.
    setConfidenceBar(m_chartConfidenceHeader, confident, rated);
    m_labelConfidenceHeaderValue->setText(m_labelConfidenceValue->text());
    m_labelConfidenceHeaderDesc->setText(m_labelConfidenceDesc->text());
    m_btnConfidenceQuestion->show();
    m_widgetConfidenceHeader->show();
    for (QWidget *w : {static_cast<QWidget *>(m_btnConfidenceDetails), static_cast<QWidget *>(m_chartConfidence),
                       static_cast<QWidget *>(m_labelConfidenceValue), static_cast<QWidget *>(m_labelConfidenceDesc),
                       static_cast<QWidget *>(m_labelConfidenceCountdown)})
        w->hide();
    // Who gave no rating.
    const bool event = isEventCourse();
    QString text;
    if (notRated == 1)
        text = event ? CONFIDENCE_DETAILS_DESC_ONE_STUDENT_EVENT : CONFIDENCE_DETAILS_DESC_ONE_STUDENT;
    else
        text = event ? CONFIDENCE_DETAILS_DESC_EVENT : CONFIDENCE_DETAILS_DESC;
    m_labelConfidenceNoAnswer->setText(QStringLiteral("%1 %2").arg(notRated).arg(text));
    m_labelConfidenceNoAnswer->show();
    m_btnConfidenceDetails->handleKillTooltip();
    switchChart(VellChartKinds::CHART_CONFIDENCE);
    rebuildContentMenu();
    m_widgetCaseSensitivity->hide();
    update();
    QTimer::singleShot(0, this, &clsResultContents::handleSendConfidenceDetailsClickedBeacon);
}

void clsResultContents::handleConfidenceQuestionClicked(bool)
{
    int type = clsQuestionTypes::POLL_QUESTION_MC;
    int rated = 0;
    int confident = 0;
    QString percentage;
    if (m_questionData) {
        type = m_questionData->getQuestionType();
        rated = m_questionData->getTotalConfidenceRatingCount();
        if (rated <= 0) {
            percentage = QStringLiteral("0%");
        } else {
            confident = m_questionData->getTotalConfidenceRatingCountForConfidentOrVeryConfident();
            percentage = percentText(confident, rated);
            qCDebug(qxCategory) << "percentage(totalConfidenceRatingCount/responseCount)=" << percentage;
        }
        applyCaseSensitivityRowForBarGraph();
    }
    m_widgetConfidenceHeader->hide();
    m_labelConfidenceCountdown->hide();
    m_labelConfidenceNoAnswer->hide();
    setConfidenceBar(m_chartConfidence, confident, rated);
    m_labelConfidenceValue->setText(percentage);
    m_labelConfidenceValue->show();
    m_labelConfidenceDesc->setText(CONFIDENCE_AFTER_GRACE_PERIOD_DESC);
    m_labelConfidenceDesc->show();
    m_btnConfidenceDetails->show();
    m_btnConfidenceQuestion->handleKillTooltip();
    switchChart(type == clsQuestionTypes::POLL_QUESTION_TARGET ? VellChartKinds::CHART_TARGET
                                                               : VellChartKinds::CHART_BAR);
    rebuildContentMenu();
    update();
}

void clsResultContents::handleConfidenceCountdownTimedout()
{
    if (m_confidenceCountdown <= 0)
        return;
    if (m_chartView) {
        m_chartConfidence->hide();
        m_labelConfidenceValue->hide();
        m_btnConfidenceDetails->hide();
        m_labelConfidenceDesc->setText(CONFIDENCE_GRACE_PERIOD_DESC.arg(m_confidenceCountdown));
    }
    QTimer::singleShot(m_confidenceCountdownIntervalMs, this, &clsResultContents::handleConfidenceCountdownTimedout);
    --m_confidenceCountdown;
}

void clsResultContents::handleConfidenceResponsesDisplayed(bool)
{
    rebuildContentMenu();
}

void clsResultContents::handleSendConfidenceDetailsClickedBeacon()
{
    if (!globalSendEventBeacon || !m_questionData)
        return;
    // The sender deletes itself once its reply is handled.
    auto *beacon =
        new SendEventBeaconThread(0, m_questionData->m_sessionId, m_questionData->m_activityId,
                                  m_questionData->m_questionIndex, m_questionData->m_questionUuid, nullptr, nullptr);
    beacon->run();
}
