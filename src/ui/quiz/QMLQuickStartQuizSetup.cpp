/*
 * Shows the quick-start quiz form as a QML screen and connects it to the shared quiz logic. The
 * widget hands itself to QuickStartQuizCore and to the QML context, so calls from the screen land
 * here and go on to functions such as startQuiz(). Defaults travel the other way, as the
 * setQMLDefaultData signal.
 */
#include "ui/quiz/QMLQuickStartQuizSetup.h"

#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QCloseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlContext>
#include <QQmlError>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>

const QString QMLQuickStartQuizSetup::QML_SOURCE = QStringLiteral("qrc:/ui/quiz/quickstartquiz.qml");

// The parent argument is not used: the widget is a top-level window, so whoever creates it must
// delete it.
QMLQuickStartQuizSetup::QMLQuickStartQuizSetup(IMainToolbarWindow *toolbar, QWidget *parent)
    : QQuickWidget(nullptr)
    , QuickStartQuizCore("QMLQuickStartQuizSetup", this, toolbar)
{
    Q_UNUSED(parent)
    Qt::WindowFlags flags = windowFlags();
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    flags |= Qt::CustomizeWindowHint;
    setWindowFlags(flags);

    // Set before setSource(), so that the name exists when the QML's bindings are first evaluated.
    // A load error is only logged and construction goes on.
    rootContext()->setContextProperty(QStringLiteral("quickControlQuiz"), this);
    setSource(QUrl(QML_SOURCE));
    if (status() != QQuickWidget::Ready) {
        for (const QQmlError &error : errors())
            qCWarning(qxCategory).noquote() << Q_FUNC_INFO << error.toString();
    }

    // The signal fires for every reply finished on this manager, so each one reaches the defaults
    // handler.
    connect(m_networkManager, &QNetworkAccessManager::finished, this,
            &QMLQuickStartQuizSetup::handleCourseQuizDefaultSettingsComplete);
}

QMLQuickStartQuizSetup::~QMLQuickStartQuizSetup() = default;

void QMLQuickStartQuizSetup::display()
{
    displayDefaults();
}

bool QMLQuickStartQuizSetup::handleRequestCourseQuizDefaultSettings(QString courseId)
{
    return requestDefaults(courseId);
}

void QMLQuickStartQuizSetup::handleCourseQuizDefaultSettingsComplete(QNetworkReply *reply)
{
    defaultsReplyFinished(reply);
}

void QMLQuickStartQuizSetup::sendDefaultsToScreen()
{
    // Points for a correct response come before points per question here, while
    // handleStartQuizClicked() takes them the other way round.
    emit setQMLDefaultData(m_quizName, m_numberOfQuestions, m_pointsForCorrectResp, m_pointsPerQuestion,
                           m_isShareResults);
}

void QMLQuickStartQuizSetup::handleShowSetupWindow()
{
    announceDefaults();
    if (IMainWindow::g_singleton)
        IMainWindow::g_singleton->makeItselfAsActiveApp();
    show();
}

void QMLQuickStartQuizSetup::resizeEvent(QResizeEvent *event)
{
    QQuickWidget::resizeEvent(event);
    fixSizeAfterResize(event->size());
    // Waits for the event loop, so the move happens after this resize has been handled; the call
    // is dropped if the widget is gone by then.
    QTimer::singleShot(0, this, &QMLQuickStartQuizSetup::handleMoveToCenter);
}

void QMLQuickStartQuizSetup::handleMoveToCenter()
{
    moveToCenterOfItsScreen();
}

void QMLQuickStartQuizSetup::handleStartQuizClicked(QString quizName, QString numberOfQuestionsStr,
                                                    QString pointsPerQuestion, QString correctResponsePoints,
                                                    bool isResultShared)
{
    startQuiz(quizName, numberOfQuestionsStr, pointsPerQuestion, correctResponsePoints, isResultShared);
}

void QMLQuickStartQuizSetup::handleQuizStartConfirmed()
{
    finishStart();
}

// hide() raises no close event, so closeEvent() does not send the signal a second time.
void QMLQuickStartQuizSetup::handleCancelClicked()
{
    hide();
    emit on_CancelClicked();
}

void QMLQuickStartQuizSetup::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << "QMLQuickStartQuizSetup::closeEvent";
    emit on_CancelClicked();
    event->accept();
}
