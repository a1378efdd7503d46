/*
 * Builds the modal set-up window around a configuration panel and moves values through it. On
 * showing, the course defaults and the remembered name and count go into the panel; on a confirmed
 * start, the panel's values come back into members and the last-used settings before the toolbar
 * creates the quiz. The defaults request and its reply are handed to the inherited core, which can
 * reach this window through the private overrides.
 */
#include "ui/quiz/QuizSetup.h"

#include "api/clsVellCourseSettings.h"
#include "implementations/IDesignStyle.h"
#include "ui/dialogs/dlgConfirmQuizStart.h"
#include "ui/quiz/QuizConfig.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>

// The window's widgets, named as the style sheet addresses them.
struct QuizSetupUi
{
    QLabel *quizzingTitle = nullptr;
    QLabel *quizzingLowBar = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QFrame *line_5 = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *start = nullptr;

    void setupUi(QWidget *window, const char *objectName, const char *title)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QString::fromLatin1(objectName));
        window->setWindowModality(Qt::ApplicationModal);
        // With fixedSize the constructor later pins the window at this size, and
        // adjustSizeIfNeeded() reckons from the positions set below.
        window->resize(540, 671);

        quizzingTitle = place<QLabel>(window, "quizzingTitle", QRect(0, -1, 540, 51));
        quizzingTitle->setAlignment(Qt::AlignCenter);
        quizzingLowBar = place<QLabel>(window, "quizzingLowBar", QRect(0, 50, 540, 5));
        scrollArea = place<QScrollArea>(window, "scrollArea", QRect(0, 56, 540, 546));
        scrollArea->setWidgetResizable(true);
        // Has no parent here, as setWidget() takes ownership. It only holds the place until the
        // constructor puts the panel in.
        scrollAreaWidgetContents = place<QWidget>(nullptr, "scrollAreaWidgetContents", QRect(0, 0, 538, 544));
        scrollArea->setWidget(scrollAreaWidgetContents);
        line_5 = place<QFrame>(window, "line_5", QRect(0, 596, 540, 16));
        line_5->setFrameShape(QFrame::HLine);
        line_5->setFrameShadow(QFrame::Sunken);
        cancel = place<QPushButton>(window, "cancel", QRect(320, 623, 75, 35));
        start = place<QPushButton>(window, "start", QRect(414, 623, 101, 35));
        QWidget::setTabOrder(cancel, start);

        // objectName doubles as the translation context, so a window built under another name
        // looks its texts up separately.
        const auto tr = [objectName](const char *text) { return QCoreApplication::translate(objectName, text); };
        window->setWindowTitle(tr(title));
        quizzingTitle->setText(tr("Quiz Setup"));
        quizzingLowBar->setText(QString());
        cancel->setText(tr("Cancel"));
        start->setText(tr("Start Quiz"));
    }

private:
    template <class Widget>
    static Widget *place(QWidget *parent, const char *name, const QRect &geometry)
    {
        auto *widget = new Widget(parent);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(geometry);
        return widget;
    }
};

namespace {
QuizConfig *makeQuizSetupForm(IDesignStyle *designStyle, IMainToolbarWindow *toolbar, IQuizConfigHost *host)
{
    return new QuizConfig(designStyle, toolbar, host);
}

// The panel reads its points fields with "." as decimal point, so they are
// filled the same way whatever the user's locale.
QString quizSetupPointsText(double points)
{
    return QLocale::c().toString(points, 'f', 2);
}

// How far the lower part moves up on a short screen.
constexpr int kQuizSetupCompactShift = 170;
} // namespace

QuizSetup::QuizSetup(IDesignStyle *designStyle, IMainToolbarWindow *toolbar, QWidget *parent)
    : QuizSetup("QuizSetup", "Quorix Duruv Quiz Setup", &makeQuizSetupForm, true, designStyle, toolbar, parent)
{
}

QuizSetup::QuizSetup(const char *objectName, const char *title, FormMaker makeForm, bool fixedSize,
                     IDesignStyle *designStyle, IMainToolbarWindow *toolbar, QWidget *parent)
    : QWidget(parent)
    , QuickStartQuizCore(objectName, this, toolbar)
    , ui(new QuizSetupUi)
    , m_designStyle(designStyle)
    , m_toolbar(toolbar)
{
    // The window's own starting values; the shared core starts with others.
    m_quizCount = 1;
    // Zero means that no count is remembered: sendDefaultsToScreen() then leaves the number field
    // empty and the start button off.
    m_numberOfQuestions = 0;

    ui->setupUi(this, objectName, title);

    // Qt::Window keeps this a window of its own even with a parent. CustomizeWindowHint turns off
    // the default title-bar hints, so that taking out the minimize, maximize and full-screen
    // buttons has effect.
    Qt::WindowFlags flags = windowFlags() | Qt::Window | Qt::CustomizeWindowHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    setWindowFlags(flags);

    // Comes after setupUi(), since the panel gets this window as its host and enableStartButton()
    // needs ui->start.
    m_quizConfig = makeForm(m_designStyle, m_toolbar, this);
    ui->scrollArea->setWidget(m_quizConfig);
    // setWidget() has deleted the old contents widget, so the pointer is cleared.
    ui->scrollAreaWidgetContents = nullptr;

    if (m_designStyle)
        setStyleSheet(m_designStyle->getQuizzingV2SetupStyleSheet());

    connect(ui->cancel, &QPushButton::clicked, this, &QuizSetup::handleCancelClicked);
    connect(ui->start, &QPushButton::clicked, this, &QuizSetup::handleStartClicked);
    connect(m_networkManager, &QNetworkAccessManager::finished, this,
            &QuizSetup::handleCourseQuizDefaultSettingsComplete);

    if (fixedSize)
        setFixedSize(size());
}

QuizSetup::~QuizSetup()
{
    // A reply may still be on its way; the manager goes with the event loop.
    if (m_networkManager)
        m_networkManager->disconnect(this);
    // Frees only the struct; the widgets it points to belong to their Qt parents.
    delete ui;
}

void QuizSetup::display()
{
    displayDefaults();
}

bool QuizSetup::handleRequestCourseQuizDefaultSettings(QString courseId)
{
    return requestDefaults(courseId);
}

void QuizSetup::enableStartButton(bool enable)
{
    ui->start->setEnabled(enable);
}

// For an available height of 600, the window shrinks from 671 to 500, the scroll area from 546 to
// 376, and the buttons move from 623 to 453, ending at 488 within the new height. The moves start
// from the current geometry, so call this at most once per window.
void QuizSetup::adjustSizeIfNeeded(QRect availableArea)
{
    if (availableArea.height() >= 670)
        return;
    setFixedHeight(500);
    ui->scrollArea->resize(ui->scrollArea->width(), ui->scrollArea->height() - kQuizSetupCompactShift);
    for (QWidget *below :
         {static_cast<QWidget *>(ui->line_5), static_cast<QWidget *>(ui->cancel), static_cast<QWidget *>(ui->start)})
        below->move(below->x(), below->y() - kQuizSetupCompactShift);
}

void QuizSetup::handleCourseQuizDefaultSettingsComplete(QNetworkReply *reply)
{
    defaultsReplyFinished(reply);
}

void QuizSetup::showSetupWindow()
{
    handleShowSetupWindow();
}

void QuizSetup::sendDefaultsToScreen()
{
    const double correctPoints = clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp;
    const double perQuestionPoints = clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion;
    // A remembered 25 is shown as 25, while 0 becomes an empty field for the user to fill.
    m_quizConfig->setNumberQString(m_numberOfQuestions <= 0 ? QString()
                                                            : QStringLiteral("%1").arg(m_numberOfQuestions));
    m_quizConfig->setPointsForCorrectRespString(quizSetupPointsText(correctPoints));
    m_quizConfig->setPointsPerQString(quizSetupPointsText(perQuestionPoints));
    m_quizConfig->updateTotalPoints(correctPoints, perQuestionPoints);
    m_quizConfig->setShareResults(clsVellCourseSettings::g_lastQuizDefaultResultsSharing);
    // Comes last because filling the panel may switch the button through the host interface.
    ui->start->setEnabled(m_numberOfQuestions > 0);
}

void QuizSetup::reportDefaultsFailure(const QString &text)
{
    emit on_failedToReceiveQuizCount(text);
}

void QuizSetup::handleShowSetupWindow()
{
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yy"));
    // Goes up on each showing, even when a remembered name is used and the number does not appear.
    ++m_quizCount;
    // An empty name is only replaced in the panel: the remembered one stays
    // empty, so the next showing proposes the next number.
    if (!m_quizName.isEmpty()) {
        m_quizConfig->setQuizName(m_quizName);
    } else {
        qCWarning(qxCategory).noquote() << "m_quizName from the python service is empty";
        m_quizConfig->setQuizName(QStringLiteral("Quiz %1 - ").arg(m_quizCount) + date);
    }
    sendDefaultsToScreen();
    m_quizConfig->setFocusOnNumberQ();
    if (IMainWindow::g_singleton)
        IMainWindow::g_singleton->makeItselfAsActiveApp();
    show();
}

void QuizSetup::handleStartClicked(bool)
{
    qCDebug(qxCategory).noquote() << "handleStartClicked"
                                  << "Start Quiz button clicked";
    const int numberOfQuestions = m_quizConfig->getNumberOfQuestions();
    if (dlgConfirmQuizStart::isNeededFor(numberOfQuestions, m_toolbar)) {
        // The lambda captures this, so the window must still exist when the confirmation calls it.
        // Until then the window is not hidden and nothing is recorded.
        dlgConfirmQuizStart::ask(numberOfQuestions, this, [this] { handleQuizStartConfirmed(); });
        return;
    }
    handleQuizStartConfirmed();
}

void QuizSetup::handleQuizStartConfirmed()
{
    qCDebug(qxCategory).noquote() << "handleQuizStartConfirmed";
    hide();
    // The name and the count come up again at the next showing unless they are replaced meanwhile;
    // the points and sharing are then filled from the course defaults instead.
    m_quizName = m_quizConfig->getQuizName();
    m_numberOfQuestions = m_quizConfig->getNumberOfQuestions();
    m_pointsPerQuestion = m_quizConfig->getPointsPerQuestion();
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = m_pointsPerQuestion;
    m_pointsForCorrectResp = m_quizConfig->getPointsForCorrectResp();
    clsVellCourseSettings::g_lastQuizPointsForCorrectResp = m_pointsForCorrectResp;
    m_isShareResults = m_quizConfig->getShareResults();
    clsVellCourseSettings::g_lastQuizResultsSharing = m_isShareResults;
    // Runs last, so that the settings above are in place if quiz creation reads them.
    if (m_toolbar)
        m_toolbar->handleCreateQuiz();
}

void QuizSetup::handleCancelClicked(bool)
{
    // hide() sends no close event, so the signal goes out once for a click on Cancel.
    hide();
    emit on_CancelClicked();
}

void QuizSetup::closeEvent(QCloseEvent *event)
{
    // Closing the window from its title bar counts as Cancel for listeners.
    emit on_CancelClicked();
    event->accept();
}
