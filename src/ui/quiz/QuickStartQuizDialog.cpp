/*
 * Hosts the QML quick-start screen in a fixed-size dialog that stays on top, and joins it to the
 * shared quiz core. The constructor loads the screen, fixes the size, prepares the native window
 * and connects the signals. After display() the core calls back to have the screen filled and the
 * dialog shown; the size round trip that follows brings resize events, and these lead to the
 * centring. Cancel, Escape and closing hide the dialog and emit on_CancelClicked.
 */
#include "ui/quiz/QuickStartQuizDialog.h"

#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QCloseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>

const QString QuickStartQuizDialog::QML_SOURCE = QStringLiteral("qrc:/ui/quiz/quickstartquiz.qml");

QuickStartQuizDialog::QuickStartQuizDialog(IMainToolbarWindow *toolbar)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint
                           | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
    , QuickStartQuizCore("QuickStartQuizDialog", this, toolbar)
{
    setWindowTitle(tr("Quorix Duruv - Quick Start Quiz"));
    m_layout.setSpacing(0);
    m_layout.setContentsMargins(0, 0, 0, 0);
    setLayout(&m_layout);

    // The context is complete before the screen loads.
    m_quickWidget = new QQuickWidget(this);
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("mainWindow"), m_quickWidget->quickWindow());
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("quickControlQuiz"), this);
    m_quickWidget->setSource(QUrl(QML_SOURCE));
    // A screen that fails to load is logged and the dialog is still built.
    if (m_quickWidget->status() != QQuickWidget::Ready) {
        for (const QQmlError &error : m_quickWidget->errors())
            qCWarning(qxCategory).noquote() << Q_FUNC_INFO << error.toString();
    }

    // Read before the layout takes the widget over and may resize it; the dialog is then fixed to
    // this size.
    const QSize screenSize = m_quickWidget->size();
    m_quickWidget->setResizeMode(QQuickWidget::SizeViewToRootObject);
    m_layout.addWidget(m_quickWidget);
    setFixedSize(screenSize);

    PMNotifier *notifier = PMNotifier::getInstance();
    // winId() creates the native window if there is none yet, so it can be set up before the first
    // show.
    notifier->setBecomesKeyOnlyIfNeeded(winId());
    notifier->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
    qCDebug(qxCategory).noquote() << "Running OSX platform init for NSPanel";
    qCDebug(qxCategory).noquote() << "Connecting event for active space changed";

    connect(notifier, &PMNotifier::on_activeSpaceDidChange, this,
            &QuickStartQuizDialog::handleWorkspaceActiveSpaceDidChange);
    // QDialog turns Escape into a rejection, which arrives here.
    connect(this, &QDialog::rejected, this, &QuickStartQuizDialog::handleDialogRejected);

    // The core creates the manager but does not listen to it. Without this connection a sent
    // request would never lead to the dialog being shown.
    connect(m_networkManager, &QNetworkAccessManager::finished, this,
            &QuickStartQuizDialog::handleCourseQuizDefaultSettingsComplete);
}

QuickStartQuizDialog::~QuickStartQuizDialog()
{
    // The widget goes with the dialog before the layout member does.
    delete m_quickWidget;
    m_quickWidget = nullptr;
}

void QuickStartQuizDialog::display()
{
    displayDefaults();
}

bool QuickStartQuizDialog::handleRequestCourseQuizDefaultSettings(QString courseId)
{
    return requestDefaults(courseId);
}

void QuickStartQuizDialog::handleCourseQuizDefaultSettingsComplete(QNetworkReply *reply)
{
    defaultsReplyFinished(reply);
}

void QuickStartQuizDialog::sendDefaultsToScreen()
{
    emit setQMLDefaultData(m_quizName, m_numberOfQuestions, m_pointsForCorrectResp, m_pointsPerQuestion,
                           m_isShareResults);
}

void QuickStartQuizDialog::handleShowSetupWindow()
{
    // The screen gets its values before show(), so it appears filled; the round trip comes after
    // show(), so its resize events reach a visible window.
    announceDefaults();
    show();
    if (globalAccessibility)
        activateWindow();
    sizeRoundTrip();
}

void QuickStartQuizDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fixSizeAfterResize(event->size());
    // Queued so that the move does not happen inside the resize event being handled.
    QTimer::singleShot(0, this, &QuickStartQuizDialog::handleMoveToCenter);
}

void QuickStartQuizDialog::handleMoveToCenter()
{
    moveToCenterOfItsScreen();
}

void QuickStartQuizDialog::handleStartQuizClicked(QString quizName, QString numberOfQuestionsStr,
                                                  QString pointsPerQuestion, QString correctResponsePoints,
                                                  bool isResultShared)
{
    startQuiz(quizName, numberOfQuestionsStr, pointsPerQuestion, correctResponsePoints, isResultShared);
}

void QuickStartQuizDialog::handleQuizStartConfirmed()
{
    finishStart();
}

bool QuickStartQuizDialog::getWasLastInteractionKeyboard()
{
    return FocusFrameManager::wasLastInteractionKeyboard();
}

void QuickStartQuizDialog::handleCancelClicked()
{
    // Hidden first, so receivers of the signal find the dialog already off the screen.
    hide();
    emit on_CancelClicked();
}

void QuickStartQuizDialog::handleDialogRejected()
{
    qCDebug(qxCategory).noquote() << "handleDialogRejected";
    hide();
    emit on_CancelClicked();
}

void QuickStartQuizDialog::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << "QuickStartQuizDialog::closeEvent";
    // Hiding and then ignoring the event keeps the dialog object for the next display(). QDialog's
    // own handler is not called, so no rejection follows and the signal goes out once.
    hide();
    emit on_CancelClicked();
    event->ignore();
}

void QuickStartQuizDialog::handleWorkspaceActiveSpaceDidChange()
{
    // Ordering a native window to the front would also bring up a hidden one, so a hidden dialog
    // is left alone.
    if (!isVisible()) {
        qCDebug(qxCategory).noquote() << "QuickStartQuizDialog not visible";
        return;
    }
    qCDebug(qxCategory).noquote() << "QuickStartQuizDialog visible";
    qCDebug(qxCategory).noquote() << "Order front:" << winId();
    PMNotifier::getInstance()->_orderFrontRegardless(winId());
}
