#pragma once
// What the suites of both floating toolbars (class and event) build their
// tests on: the accessibility switch for one test, and the poll probe, a
// toolbar with the widgets its poll operations touch (action buttons,
// question-type combo, settings menu, countdown, labels), short stop
// intervals, and recordings of the calls it makes into the toolbar's other
// areas (display modes, capture, countdown mode, counts, action buttons),
// which answer as the toolbar would. Each toolbar's probe derives from it and
// adds its main buttons.

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "data/clsQuestionResults.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/toolbar/MainToolbarBase.h"
#include "ui/toolbar/ToolbarStartDecision.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QStringList>

#include <algorithm>
#include <memory>

// Sets the global accessibility layout for the scope of a test.
class ToolbarAccessibilityGuard
{
public:
    explicit ToolbarAccessibilityGuard(bool on)
        : m_previous(globalAccessibility)
    {
        globalAccessibility = on;
    }
    ~ToolbarAccessibilityGuard() { globalAccessibility = m_previous; }
    ToolbarAccessibilityGuard(const ToolbarAccessibilityGuard &) = delete;
    ToolbarAccessibilityGuard &operator=(const ToolbarAccessibilityGuard &) = delete;

private:
    bool m_previous;
};

// The question types a toolbar offers, refilled with and without groups,
// twice each and the plain list after the grouped one: every known key goes
// before a rebuild, so no item is doubled. With groups the group multiple
// choice is current, without the plain multiple choice.
inline void expectToolbarQuestionTypeLists(IMainToolbarWindow &toolbar, const clsVellCustomCombo &combo,
                                           const QStringList &individualKeys)
{
    const QStringList grouped =
        QStringList{"group questions", "groups multiple choice", "individual questions"} + individualKeys;
    const struct
    {
        bool groupsActive;
        QStringList keys;
        const char *current;
    } cases[] = {{true, grouped, "groups multiple choice"}, {false, individualKeys, "multi"}};
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.groupsActive);
            toolbar.updateQuestionTypesForToolbar(c.groupsActive);
            EXPECT_EQ(combo.itemKeys(), c.keys);
            EXPECT_EQ(combo.getCurrentKey(), QString::fromLatin1(c.current));
        }
    }
}

// Only the signed-in user's own profile names the instructor remote; a
// remote that is not text clears it. Toolbar exposes m_userId,
// m_instructorRemoteId and handleReceivedUserProfile.
template <class Toolbar>
void expectInstructorRemoteFromOwnProfileOnly()
{
    struct Case
    {
        const char *name;
        const char *userId;
        const char *profile;
        const char *remoteAfter;
    };
    const Case cases[] = {
        {"own profile", "u1", R"({"instructorRemote":"R2"})", "R2"},
        {"another user's profile", "u9", R"({"instructorRemote":"R2"})", "R1"},
        {"no remote key", "u1", R"({"name":"x"})", "R1"},
        {"remote not a string", "u1", R"({"instructorRemote":7})", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Toolbar toolbar;
        toolbar.m_userId = QStringLiteral("u1");
        toolbar.m_instructorRemoteId = QStringLiteral("R1");
        toolbar.handleReceivedUserProfile(QString::fromLatin1(c.userId), QJsonDocument::fromJson(c.profile));
        EXPECT_EQ(toolbar.m_instructorRemoteId, QString::fromLatin1(c.remoteAfter));
    }
}

// A launch directive a show of the toolbar acts on decides the class start
// the open class's status then follows: resumed unasked, or, where the show
// only noted the directive, the instructor asked. Toolbar exposes
// onShowHide, m_courseStartDecision, m_startClassOption and receiveStatus.
template <class Toolbar>
void expectShownDirectiveDecidesTheResume(const char *directive, bool asks)
{
    SCOPED_TRACE(directive);
    Toolbar toolbar;
    clsVellClassInfo classInfo;
    toolbar.handleStartClass(QStringLiteral("c1"), &classInfo);
    toolbar.showAndRaise();
    toolbar.setLaunchDirective(QString::fromLatin1(directive));
    toolbar.onShowHide(true);
    toolbar.receiveStatus(R"([{"meetingId":"m1","started":"2024-01-01T10:00:00.000Z"}])");
    const int decided = asks ? ToolbarStartDecision::STATE_ASKING : ToolbarStartDecision::STATE_STARTED;
    EXPECT_TRUE(waitUntil([&] { return toolbar.m_courseStartDecision == decided; }))
        << "decision " << toolbar.m_courseStartDecision;
    EXPECT_EQ(toolbar.m_startClassOption,
              asks ? IMainToolbarWindow::START_CLASS_NONE : IMainToolbarWindow::START_CLASS_RESUME);
}

// A toolbar made without its collaborators whose question records the test
// hands it: the toolbar's lists do not own them, so they go with the probe,
// each once (a record can stand in more than one list).
template <class Toolbar>
class ToolbarRecordsProbe : public Toolbar
{
public:
    ToolbarRecordsProbe()
        : Toolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }
    ~ToolbarRecordsProbe() override
    {
        QList<clsQuestionResults *> all = this->m_questions + this->m_quizQuestions + this->m_resumedClassQuestions;
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        qDeleteAll(all);
        this->m_questions.clear();
        this->m_quizQuestions.clear();
        this->m_resumedClassQuestions.clear();
    }
};

template <class Toolbar>
class ToolbarPollingProbe : public ToolbarRecordsProbe<Toolbar>
{
public:
    static inline const QStringList kActionKeys = {
        QStringLiteral("POLLACT.stop"),      QStringLiteral("POLLACT.results"),  QStringLiteral("POLLING.start"),
        QStringLiteral("POLLING.results"),   QStringLiteral("QUIZZING.results"), QStringLiteral("QUIZOPEN.results"),
        QStringLiteral("QUIZENDED.results"), QStringLiteral("QUIZOPEN.stop"),
    };
    static constexpr int kTickMs = 20;
    static constexpr int kCloseDelayMs = 30;

    ToolbarPollingProbe()
    {
        for (const QString &key : kActionKeys)
            this->m_actionButtons.insert(key, new clsSvgActionButton(this, QString()));
        m_countdown = std::make_unique<clsVellCountdownWidget>(nullptr, this);
        this->m_pollCountdownWidget = m_countdown.get();
        m_combo = std::make_unique<clsVellCustomCombo>(this, false);
        for (int type = clsQuestionTypes::POLL_QUESTION_MC; type <= clsQuestionTypes::POLL_QUESTION_STEM; ++type)
            m_combo->handleAddItem(clsQuestionTypes::pollQuestionTypeToKey(type));
        this->m_questionTypeCombo = m_combo.get();
        // Both rows, the anonymous one too: the event toolbar must not take it.
        m_menu = std::make_unique<clsVellCustomSettingsList>(this);
        const QStringList offOn = {MainToolbarBase::SETTINGS_MENU_VALUE_OFF, MainToolbarBase::SETTINGS_MENU_VALUE_ON};
        m_menu->addItem(QStringLiteral("anonymous"), QStringLiteral("Anonymous"), offOn);
        m_menu->addItem(QStringLiteral("confidence"), QStringLiteral("Confidence"), offOn);
        this->m_settingsMenu = m_menu.get();
        this->m_pollHeaderLabel = new QLabel(QStringLiteral("Poll"), this);
        this->m_pollGroupsIconLabel = new QLabel(this);
        this->m_respondentCountLabel = new QLabel(this);
        this->m_responsesGroupsIconLabel = new QLabel(this);
        this->m_responsesLabel = new QLabel(this);
        this->setConfidenceCountdownIntervalMs(kTickMs);
        this->setPollCloseDelayMs(kCloseDelayMs);
        this->setEnableStopQuizButtonDelayMs(kTickMs);
        QObject::connect(this, &IMainToolbarWindow::on_changedQuestionData, this,
                         [this](clsQuestionResults *record) { changedRecords << record; });
    }

    ~ToolbarPollingProbe() override
    {
        this->m_settingsMenu = nullptr;
        this->m_questionTypeCombo = nullptr;
        this->m_pollCountdownWidget = nullptr;
    }

    void selectMenu(const QString &key, bool on)
    {
        m_menu->selectItem(key,
                           on ? MainToolbarBase::SETTINGS_MENU_VALUE_ON : MainToolbarBase::SETTINGS_MENU_VALUE_OFF);
    }

    // A poll record as the capture step makes it, with the cloud's id.
    clsQuestionResults *addRecord(const QString &questionId, int number, bool confidence = false,
                                  const QString &imageId = QString())
    {
        auto *record = new clsQuestionResults(clsUPixmap(), number, false, QString());
        record->m_questionUuid = questionId;
        record->m_imageId = imageId;
        record->m_isConfidenceRatingEnabled = confidence;
        record->setQuestionState(clsQuestionResults::STATE_RUNNING);
        this->m_questions.append(record);
        return record;
    }

    // ---- The other areas' operations, answered as the toolbar does.
    bool event(QEvent *e) override { return QDialog::event(e); }
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t mode, bool) override
    {
        modes << mode;
        this->m_displayMode = mode;
    }
    QString captureCurrentScreen(bool) override
    {
        ++captures;
        return nextCaptureId;
    }
    void setCountdownMode(bool on, int seconds) override { countdownModes << qMakePair(on, seconds); }
    void handleRespondentCountChanged(int count, int type, AnswerBody, QMap<QString, int>, QMap<QString, int>) override
    {
        respondentCounts << qMakePair(count, type);
    }
    clsQuestionResults *findQuestionByQuestionId(QString questionId, int *index) override
    {
        for (int i = 0; i < this->m_questions.size(); ++i) {
            if (this->m_questions.at(i)->m_questionUuid == questionId) {
                *index = i;
                return this->m_questions.at(i);
            }
        }
        *index = -1;
        return nullptr;
    }
    bool isGroupsQuestion() override { return clsQuestionTypes::isGroupQuestion(this->m_pollQuestionType); }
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
};
