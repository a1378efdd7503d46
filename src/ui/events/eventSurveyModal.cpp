#include "ui/events/eventSurveyModal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "ui/events/WebModalSupport.h"
#include "util/qxlog.h"

const QString eventSurveyModal::TEXT_WINDOW_TITLE =
    QCoreApplication::translate("eventSurveyModal", "Quorix Duruv Events");
const QString eventSurveyModal::EVENT_MODAL_ACTION_KEY = QStringLiteral("qt.app.event.action");
const QString eventSurveyModal::EVENT_MODAL_ACTION_VALUE_CLOSE = QStringLiteral("closeSurveyModal");

eventSurveyModal::eventSurveyModal()
    : QDialog(nullptr)
{
    m_layout = new QVBoxLayout(this);

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(GROUPS_WINDOW_DEFAULT_WIDTH, GROUPS_WINDOW_DEFAULT_HEIGHT);
    setWindowTitle(TEXT_WINDOW_TITLE);
    // The survey closes while the main window waits to come back and the
    // toolbar is gone: closing it must not end the application as the last
    // open window would.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_webEngineView = WebModalSupport::createWebView(this, m_layout);

    connect(m_webEngineView, &QWebEngineView::urlChanged, this, &eventSurveyModal::onUrlChanged);

    WebModalSupport::raiseToPopupLevel(this);

    moveToCenter();
}

eventSurveyModal::~eventSurveyModal()
{
    qCDebug(qxCategory).noquote() << "~eventSurveyModal";
}

void eventSurveyModal::display(QString courseId, QString meetingId, QString userId)
{
    const QUrl url = WebModalSupport::buildLaunchUrl({{QStringLiteral("state"), QStringLiteral("endEventSurvey")},
                                                      {QStringLiteral("courseId"), courseId},
                                                      {QStringLiteral("meetingId"), meetingId},
                                                      {QStringLiteral("userId"), userId}});
    if (url.isEmpty()) {
        qCWarning(qxCategory).noquote() << "eventSurveyModal: no web application site to load";
    } else {
        m_webEngineView->setUrl(url);
        qCDebug(qxCategory).noquote() << "Setting the eventSurvey url to: " + WebModalSupport::maskedUrl(url);
    }
    setInitialSize();
    moveToCenter();
    show();
}

void eventSurveyModal::moveToCenter()
{
    setGeometry(WebModalSupport::centredClientRect(WebModalSupport::availableGeometryFor(this), size(), 0));
}

void eventSurveyModal::setInitialSize()
{
    setFixedSize(GROUPS_WINDOW_DEFAULT_WIDTH, GROUPS_WINDOW_DEFAULT_HEIGHT);
}

void eventSurveyModal::onUrlChanged(QUrl url)
{
    qCDebug(qxCategory).noquote() << "eventSurveyModal url chg:" << WebModalSupport::maskedUrl(url);
    const auto items = WebModalSupport::pageCommandItems(url);
    for (const auto &item : items) {
        if (!WebModalSupport::matchesCommand(item.first, EVENT_MODAL_ACTION_KEY))
            continue;
        if (WebModalSupport::matchesCommand(item.second, EVENT_MODAL_ACTION_VALUE_CLOSE)) {
            qCDebug(qxCategory).noquote() << "Skip/Submit Clicked";
            close();
        } else {
            qCWarning(qxCategory).noquote() << "Wrong URL : " + item.first + " = " + item.second;
        }
    }
}

void eventSurveyModal::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << "eventSurveyModal::close()";
    emit on_endSurvey();
    WebModalSupport::blankPage(m_webEngineView);
    QDialog::closeEvent(event);
}

void eventSurveyModal::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void eventSurveyModal::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
}
