#pragma once
// An event toolbar with the widgets its poll operations touch (action and
// main buttons, question-type combo, settings menu, countdown, labels), short
// stop intervals, and recordings of the calls it makes into the toolbar's
// other areas (display modes, capture, countdown mode, counts, quiz begins),
// which answer as the toolbar would.

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class PollingEventProbe : public EventToolbar
{
public:
    static inline const QStringList kActionKeys = {
        QStringLiteral("POLLACT.stop"),     QStringLiteral("POLLACT.results"),  QStringLiteral("POLLING.start"),
        QStringLiteral("POLLING.results"),  QStringLiteral("QUIZZING.results"), QStringLiteral("QUIZOPEN.results"),
        QStringLiteral("QUIZENDED.results"), QStringLiteral("QUIZOPEN.stop"),
    };

    PollingEventProbe()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        for (const QString &key : kActionKeys)
            m_actionButtons.insert(key, new clsSvgActionButton(this, QString()));
        for (int i = 0; i < MAIN_BUTTON_COUNT; ++i)
            m_svgButtonEvent[i] = new clsMainToolbarSvgButton(this, QString(), QString(), QRect(), QRegion(), QString());
        m_countdown = std::make_unique<clsVellCountdownWidget>(nullptr, this);
        m_pollCountdownWidget = m_countdown.get();
        m_combo = std::make_unique<clsVellCustomCombo>(this, false);
        for (int type = clsQuestionTypes::POLL_QUESTION_MC; type <= clsQuestionTypes::POLL_QUESTION_STEM; ++type)
            m_combo->handleAddItem(clsQuestionTypes::pollQuestionTypeToKey(type));
        m_questionTypeCombo = m_combo.get();
        // The menu offers an anonymous row as the class toolbar's does: the
        // event toolbar must not take it.
        m_menu = std::make_unique<clsVellCustomSettingsList>(this);
        const QStringList offOn = {QStringLiteral("OFF"), QStringLiteral("ON")};
        m_menu->addItem(QStringLiteral("anonymous"), QStringLiteral("Anonymous"), offOn);
        m_menu->addItem(QStringLiteral("confidence"), QStringLiteral("Confidence"), offOn);
        m_settingsMenu = m_menu.get();
        m_pollHeaderLabel = new QLabel(QStringLiteral("Poll"), this);
        m_pollGroupsIconLabel = new QLabel(this);
        m_respondentCountLabel = new QLabel(this);
        m_responsesGroupsIconLabel = new QLabel(this);
        m_responsesLabel = new QLabel(this);
        setConfidenceCountdownIntervalMs(kTickMs);
        setPollCloseDelayMs(kCloseDelayMs);
        setEnableStopQuizButtonDelayMs(kTickMs);
        connect(this, &IMainToolbarWindow::on_changedQuestionData, this,
                [this](clsQuestionResults *record) { changedRecords << record; });
    }

    ~PollingEventProbe() override
    {
        m_settingsMenu = nullptr;
        m_questionTypeCombo = nullptr;
        m_pollCountdownWidget = nullptr;
        qDeleteAll(m_questions);
        m_questions.clear();
    }

    static constexpr int kTickMs = 20;
    static constexpr int kCloseDelayMs = 30;

    void selectMenu(const QString &key, bool on) { m_menu->selectItem(key, on ? QStringLiteral("ON") : QStringLiteral("OFF")); }

    // A poll record as the capture step makes it, with the cloud's id.
    clsQuestionResults *addRecord(const QString &questionId, int number, bool confidence = false,
                                  const QString &imageId = QString())
    {
        auto *record = new clsQuestionResults(clsUPixmap(), number, false, QString());
        record->m_questionUuid = questionId;
        record->m_imageId = imageId;
        record->m_isConfidenceRatingEnabled = confidence;
        record->setQuestionState(clsQuestionResults::STATE_RUNNING);
        m_questions.append(record);
        return record;
    }

    // ---- The other areas' operations, answered as the toolbar does.
    bool event(QEvent *e) override { return QDialog::event(e); }
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t mode, bool) override
    {
        modes << mode;
        m_displayMode = mode;
    }
    QString captureCurrentScreen(bool) override
    {
        ++captures;
        return nextCaptureId;
    }
    void setCountdownMode(bool on, int seconds) override { countdownModes << qMakePair(on, seconds); }
    void handleRespondentCountChanged(int count, int type, AnswerBody, QMap<QString, int>,
                                      QMap<QString, int>) override
    {
        respondentCounts << qMakePair(count, type);
    }
    clsQuestionResults *findQuestionByQuestionId(QString questionId, int *index) override
    {
        for (int i = 0; i < m_questions.size(); ++i) {
            if (m_questions.at(i)->m_questionUuid == questionId) {
                *index = i;
                return m_questions.at(i);
            }
        }
        return nullptr;
    }
    bool isGroupsQuestion() override { return clsQuestionTypes::isGroupQuestion(m_pollQuestionType); }
    void CourseAssertExistence() override {}
    void handleSubmitQuizMap(QMap<QString, QString>, int total) override { submittedCounts << total; }
    void handleActionButton(QString prefix) override { actions << prefix; }
    void handleBeginQuizzingByType(int type, bool resumed) override { quizBegins << qMakePair(type, resumed); }
    void handleBeginPreAuthoredQuizzingByType(int type, bool resumed, QString activityId) override
    {
        quizBegins << qMakePair(type, resumed);
        preAuthoredActivities << activityId;
    }
    void handleEnableStopQuizButton() override { ++stopQuizButtonReleases; }

    QList<IMainToolbarWindow::MODE_t> modes;
    int captures = 0;
    QString nextCaptureId = QStringLiteral("img-1");
    QList<QPair<bool, int>> countdownModes;
    QList<QPair<int, int>> respondentCounts;
    QList<int> submittedCounts;
    QStringList actions;
    QList<QPair<int, bool>> quizBegins;
    QStringList preAuthoredActivities;
    int stopQuizButtonReleases = 0;
    QList<clsQuestionResults *> changedRecords;

    std::unique_ptr<clsVellCountdownWidget> m_countdown;
    std::unique_ptr<clsVellCustomCombo> m_combo;
    std::unique_ptr<clsVellCustomSettingsList> m_menu;

    // The state and operations the tests reach.
    using EventToolbar::handleConfidenceCountdownTimedout;
    using EventToolbar::handlePollQuestionStopRequested;
    using EventToolbar::handleQuizQuestionStopRequested;
    using EventToolbar::pollingCompleteStartedRecord;
    using EventToolbar::PollingStartedQuestion;
    using EventToolbar::m_actionButtons;
    using EventToolbar::m_classInfo;
    using EventToolbar::m_countdownMenuOn;
    using EventToolbar::m_courseSession;
    using EventToolbar::m_currentQuestionNumber;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_expanded;
    using EventToolbar::m_pollAnonymous;
    using EventToolbar::m_pollConfidence;
    using EventToolbar::m_pollCountdownWidget;
    using EventToolbar::m_pollHeaderLabel;
    using EventToolbar::m_pollImageId;
    using EventToolbar::m_pollQuestionType;
    using EventToolbar::m_pollStartConfirmed;
    using EventToolbar::m_questions;
    using EventToolbar::m_quizStartedForResumedSession;
    using EventToolbar::m_selectCapture;
    using EventToolbar::m_showScreenShotSelectionDialogPollStart;
    using EventToolbar::m_svgButtonEvent;
};
