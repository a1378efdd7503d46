#pragma once
// A class toolbar with the widgets its poll operations touch (action and main
// buttons, question-type combo, settings menu, countdown, labels), short
// stop intervals, and recordings of the calls it makes into the toolbar's
// other areas (display modes, capture, countdown mode, counts, action
// buttons), which answer as the toolbar would.

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QLabel>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class PollingToolbarProbe : public clsMainToolbarWindow
{
public:
    static inline const QStringList kActionKeys = {
        QStringLiteral("POLLACT.stop"),     QStringLiteral("POLLACT.results"),  QStringLiteral("POLLING.start"),
        QStringLiteral("POLLING.results"),  QStringLiteral("QUIZZING.results"), QStringLiteral("QUIZOPEN.results"),
        QStringLiteral("QUIZENDED.results"), QStringLiteral("QUIZOPEN.stop"),
    };

    PollingToolbarProbe()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        for (const QString &key : kActionKeys)
            m_actionButtons.insert(key, new clsSvgActionButton(this, QString()));
        for (int i = 0; i < MAIN_BUTTON_COUNT; ++i)
            m_svgButton[i] = new clsMainToolbarSvgButton(this, QString(), QString(), QRect(), QRegion(), QString());
        m_countdown = std::make_unique<clsVellCountdownWidget>(nullptr, this);
        m_pollCountdownWidget = m_countdown.get();
        m_combo = std::make_unique<clsVellCustomCombo>(this, false);
        for (int type = clsQuestionTypes::POLL_QUESTION_MC; type <= clsQuestionTypes::POLL_QUESTION_STEM; ++type)
            m_combo->handleAddItem(clsQuestionTypes::pollQuestionTypeToKey(type));
        m_questionTypeCombo = m_combo.get();
        m_menu = std::make_unique<clsVellCustomSettingsList>(this);
        const QStringList offOn = {SETTINGS_MENU_VALUE_OFF, SETTINGS_MENU_VALUE_ON};
        m_menu->addItem(SETTINGS_MENU_KEY_ANONYMOUS, QStringLiteral("Anonymous"), offOn);
        m_menu->addItem(SETTINGS_MENU_KEY_CONFIDENCE, QStringLiteral("Confidence"), offOn);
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

    ~PollingToolbarProbe() override
    {
        m_settingsMenu = nullptr;
        m_questionTypeCombo = nullptr;
        m_pollCountdownWidget = nullptr;
        qDeleteAll(m_questions);
        m_questions.clear();
        qDeleteAll(m_quizQuestions);
        m_quizQuestions.clear();
    }

    static constexpr int kTickMs = 20;
    static constexpr int kCloseDelayMs = 30;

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
        *index = -1;
        return nullptr;
    }
    bool isGroupsQuestion() override { return clsQuestionTypes::isGroupQuestion(m_pollQuestionType); }
    bool assertScreenPlacement(int) override { return true; }
    void CourseAssertExistence() override {}
    void handleSubmitQuizMap(QMap<QString, QString>, int total) override { submittedCounts << total; }
    void handleActionButton(QString prefix) override { actions << prefix; }

    QList<IMainToolbarWindow::MODE_t> modes;
    int captures = 0;
    QString nextCaptureId = QStringLiteral("img-1");
    QList<QPair<bool, int>> countdownModes;
    QList<QPair<int, int>> respondentCounts;
    QList<int> submittedCounts;
    QStringList actions;
    QList<clsQuestionResults *> changedRecords;

    std::unique_ptr<clsVellCountdownWidget> m_countdown;
    std::unique_ptr<clsVellCustomCombo> m_combo;
    std::unique_ptr<clsVellCustomSettingsList> m_menu;

    // The state and operations the tests reach.
    using clsMainToolbarWindow::handleConfidenceCountdownTimedout;
    using clsMainToolbarWindow::handleContinuePollQuestionStopRequested;
    using clsMainToolbarWindow::handlePollQuestionStopRequested;
    using clsMainToolbarWindow::handleQuizQuestionStopRequested;
    using clsMainToolbarWindow::handleGroupsModalClosed;
    using clsMainToolbarWindow::handleQuizzingResultsButtonEnable;
    using clsMainToolbarWindow::handleResultsButtonEnable;
    using clsMainToolbarWindow::pollingCompleteStartedRecord;
    using clsMainToolbarWindow::PollingStartedQuestion;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_classInfo;
    using clsMainToolbarWindow::m_confidencePendingQuestionId;
    using clsMainToolbarWindow::m_countdownMenuOn;
    using clsMainToolbarWindow::m_courseSession;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_expanded;
    using clsMainToolbarWindow::m_isQuizzing;
    using clsMainToolbarWindow::m_pollAnonymous;
    using clsMainToolbarWindow::m_pollConfidence;
    using clsMainToolbarWindow::m_pollGroupsIconLabel;
    using clsMainToolbarWindow::m_pollHeaderLabel;
    using clsMainToolbarWindow::m_pollImageId;
    using clsMainToolbarWindow::m_pollQuestionType;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_currentQuestionNumber;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizQuestions;
    using clsMainToolbarWindow::m_respondentCountLabel;
    using clsMainToolbarWindow::m_responsesGroupsIconLabel;
    using clsMainToolbarWindow::m_responsesLabel;
    using clsMainToolbarWindow::m_showScreenShotSelectionDialogPollStart;
    using clsMainToolbarWindow::m_svgButton;
    using clsMainToolbarWindow::m_groupsModal;
    using clsMainToolbarWindow::m_pollCountdownWidget;
    using clsMainToolbarWindow::m_qmlQuizSelectionDialog;
};
