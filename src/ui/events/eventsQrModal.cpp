#include "ui/events/eventsQrModal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineCookieStore>
#include <QWebEngineView>

#include "api/clsVellClassInfo.h"
#include "ui/events/WebModalEscapeCloser.h"
#include "ui/events/WebModalSupport.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/WebLinkPolicy.h"
#include "util/qxlog.h"

const QString eventsQrModal::TEXT_WINDOW_TITLE = QCoreApplication::translate("eventsQrModal", "Quorix Duruv Join Code");
const QString eventsQrModal::EVENTS_QR_MODAL_ACTION_KEY = QStringLiteral("qt.app.group.action");
const QString eventsQrModal::EVENTS_QR_MODAL_ACTION_VALUE_CLOSE = QStringLiteral("closeGroupModal");
const QString eventsQrModal::ACTION_PROPERTY_LAUNCH_URL_GENERAL = QStringLiteral("qt.app.action.launchurl");

eventsQrModal::eventsQrModal()
    : QDialog(nullptr)
{
    m_layout = new QVBoxLayout(this);
    m_isMainToolbarClosing = false;

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(TEXT_WINDOW_TITLE);
    setMinimumSize(QR_WINDOW_MINIMUM_WIDTH, QR_WINDOW_MINIMUM_HEIGHT);
    resize(QR_WINDOW_DEFAULT_WIDTH, QR_WINDOW_DEFAULT_HEIGHT);

    m_webEngineView = WebModalSupport::createWebView(this, m_layout);
    QWebEngineProfile *profile = m_webEngineView->page()->profile();

    connect(m_webEngineView, &QWebEngineView::urlChanged, this, &eventsQrModal::onUrlChanged);
    connect(profile, &QWebEngineProfile::downloadRequested, this, &eventsQrModal::handleDownloadRequested);

    WebModalSupport::raiseToPopupLevel(this);
    new WebModalEscapeCloser(this);

    moveToCenter();
}

eventsQrModal::~eventsQrModal()
{
    qCDebug(qxCategory).noquote() << "~eventsQrModal";
}

void eventsQrModal::display()
{
    if (isVisible()) {
        showNormal();
        activateWindow();
        raise();
        return;
    }

    QString joinCode;
    QString eventName;
    QString courseId;
    IMainToolbarWindow *toolbar = ICloudMainWindow::registered()
                                      ? IMainToolbarWindow::fromSink(ICloudMainWindow::registered()->m_eventToolbar)
                                      : nullptr;
    if (toolbar) {
        courseId = toolbar->courseId();
        if (toolbar->classInfo()) {
            joinCode = toolbar->classInfo()->courseSettings().m_joinCode;
            eventName = toolbar->classInfo()->courseSettings().m_eventName;
        }
    }
    const QUrl url = WebModalSupport::buildLaunchUrl({{QStringLiteral("state"), QStringLiteral("eventQrCode")},
                                                      {QStringLiteral("courseId"), courseId},
                                                      {QStringLiteral("joinCode"), joinCode},
                                                      {QStringLiteral("eventName"), eventName}});
    if (url.isEmpty()) {
        qCWarning(qxCategory).noquote() << "eventsQrModal: no web application site to load";
    } else {
        qCDebug(qxCategory).noquote() << "event join qr page url: " + WebModalSupport::maskedUrl(url);
        m_webEngineView->setUrl(url);
        qCDebug(qxCategory).noquote() << "Setting the eventsQrModal url to: " + WebModalSupport::maskedUrl(url);
    }
    m_isMainToolbarClosing = false;
    setInitialSize();
    moveToCenter();
    show();
}

void eventsQrModal::moveToCenter()
{
    setGeometry(WebModalSupport::centredClientRect(WebModalSupport::availableGeometryFor(this), size(), 0));
}

void eventsQrModal::setInitialSize()
{
    resize(QR_WINDOW_DEFAULT_WIDTH, QR_WINDOW_DEFAULT_HEIGHT);
}

void eventsQrModal::onUrlChanged(QUrl url)
{
    qCDebug(qxCategory).noquote() << "eventsQrModal url chg:" << WebModalSupport::maskedUrl(url);
    const auto items = WebModalSupport::pageCommandItems(url);
    for (const auto &item : items) {
        if (WebModalSupport::matchesCommand(item.first, EVENTS_QR_MODAL_ACTION_KEY)) {
            if (WebModalSupport::matchesCommand(item.second, EVENTS_QR_MODAL_ACTION_VALUE_CLOSE))
                qCDebug(qxCategory).noquote() << "Close without ready to poll";
            close();
        } else if (WebModalSupport::matchesCommand(item.first, ACTION_PROPERTY_LAUNCH_URL_GENERAL)) {
            WebModalSupport::openLaunchUrlValue(item.second);
        }
    }
}

void eventsQrModal::handleMainToolbarClosing()
{
    m_isMainToolbarClosing = true;
}

void eventsQrModal::handleDownloadRequested(QWebEngineDownloadRequest *download)
{
    qCDebug(qxCategory).noquote() << "handleDownloadRequested";
    WebLinkPolicy::refuseDownload(download);
}

void eventsQrModal::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << "eventsQrModal::close()";
    if (!m_isMainToolbarClosing)
        emit on_closed();
    WebModalSupport::blankPage(m_webEngineView);
    QDialog::closeEvent(event);
}

void eventsQrModal::keyPressEvent(QKeyEvent *event)
{
    // Escape is handled before the page sees it (WebModalEscapeCloser).
    event->accept();
}

void eventsQrModal::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
}
