#include "ui/groups/groupsModal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QNetworkCookie>
#include <QStyle>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "ui/events/WebModalEscapeCloser.h"
#include "ui/events/WebModalSupport.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

const QString groupsModal::TEXT_WINDOW_TITLE = QCoreApplication::translate("groupsModal", "Quorix Duruv Groups");
const QString groupsModal::GROUP_MODAL_ACTION_KEY = QStringLiteral("qt.app.group.action");
const QString groupsModal::GROUP_MODAL_ACTION_VALUE_READY_TO_POLL = QStringLiteral("readyToPollGroupModal");
const QString groupsModal::GROUP_MODAL_ACTION_VALUE_CLOSE = QStringLiteral("closeGroupModal");
const QString groupsModal::COOKIE_NAME_PAGE = QStringLiteral("page");
const QString groupsModal::COOKIE_VALUE_GROUPLIST = QStringLiteral("group-list");
const QString groupsModal::COOKIE_VALUE_MANAGEGROUP = QStringLiteral("manage-group");
const QString groupsModal::ACTION_PROPERTY_LAUNCH_URL_GENERAL = QStringLiteral("qt.app.action.launchurl");

groupsModal::groupsModal()
    : QDialog(nullptr)
{
    m_layout = new QVBoxLayout(this);
    m_isMainToolbarClosing = false;
    m_isGroupsReadyHint = false;

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    setFixedSizeForScreen(GROUPS_WINDOW_DEFAULT_WIDTH, GROUPS_WINDOW_DEFAULT_HEIGHT);
    setWindowTitle(TEXT_WINDOW_TITLE);

    m_webEngineView = WebModalSupport::createWebView(this, m_layout);
    QWebEngineProfile *profile = m_webEngineView->page()->profile();
    QWebEngineCookieStore *cookies = profile->cookieStore();
    if (cookies) {
        connect(cookies, &QWebEngineCookieStore::cookieAdded, this, &groupsModal::handleCookieAdded);
    } else {
        qCCritical(qxCategory).noquote() << "Cookie sotre is NULL in groupsmodal";
    }

    connect(m_webEngineView, &QWebEngineView::urlChanged, this, &groupsModal::onUrlChanged);

    WebModalSupport::raiseToPopupLevel(this);
    // The toolbar stays hidden while the groups are open: Escape is the way
    // back to it where no title bar or page offers one.
    new WebModalEscapeCloser(this);

    moveToCenter();
}

groupsModal::~groupsModal()
{
    qCDebug(qxCategory).noquote() << "virtual groupsModal::~groupsModal()";
}

void groupsModal::display()
{
    QString courseId;
    if (clsMainToolbarWindowStatics::g_singleton)
        courseId = clsMainToolbarWindowStatics::g_singleton->courseId();
    const QUrl url = WebModalSupport::buildLaunchUrl(
        {{QStringLiteral("state"), QStringLiteral("startGroup")}, {QStringLiteral("courseId"), courseId}});
    if (url.isEmpty()) {
        qCWarning(qxCategory).noquote() << "groupsModal: no web application site to load";
    } else {
        const QString masked = WebModalSupport::maskedUrl(url);
        qCDebug(qxCategory).noquote() << "groups page url: " + masked;
        m_webEngineView->setUrl(url);
        qCDebug(qxCategory).noquote() << QStringLiteral("m_webEngineView->setUrl(%1) at ").arg(masked)
                                             + QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        qCDebug(qxCategory).noquote() << "Setting the groupsModal url to: " + masked;
    }
    m_isMainToolbarClosing = false;
    setInitialSize();
    moveToCenter();
    show();
    if (globalAccessibility)
        activateWindow();
}

void groupsModal::moveToCenter()
{
    setGeometry(
        WebModalSupport::centredClientRect(WebModalSupport::availableGeometryFor(this), size(), getTitleBarHeight()));
}

void groupsModal::setInitialSize()
{
    setFixedSizeForScreen(GROUPS_WINDOW_DEFAULT_WIDTH, GROUPS_WINDOW_DEFAULT_HEIGHT);
}

void groupsModal::setFixedSizeForScreen(int width, int height)
{
    const QRect area = WebModalSupport::availableGeometryFor(this);
    setFixedSize(qMin(width, area.width()), qMin(height, area.height() - getTitleBarHeight()));
}

int groupsModal::getTitleBarHeight()
{
    int height = 0;
    if (isVisible() && frameGeometry().height() > geometry().height())
        height = frameGeometry().height() - geometry().height();
    if (height < 1)
        height = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return height;
}

void groupsModal::onUrlChanged(QUrl url)
{
    qCDebug(qxCategory).noquote() << "groupsModal url chg:" << WebModalSupport::maskedUrl(url);
    const auto items = WebModalSupport::pageCommandItems(url);
    for (const auto &item : items) {
        if (WebModalSupport::matchesCommand(item.first, GROUP_MODAL_ACTION_KEY)) {
            if (WebModalSupport::matchesCommand(item.second, GROUP_MODAL_ACTION_VALUE_READY_TO_POLL)) {
                m_isGroupsReadyHint = true;
                qCDebug(qxCategory).noquote() << "Close with ready to poll";
            } else if (WebModalSupport::matchesCommand(item.second, GROUP_MODAL_ACTION_VALUE_CLOSE)) {
                m_isGroupsReadyHint = false;
                qCDebug(qxCategory).noquote() << "Close without ready to poll";
            }
            close();
        } else if (WebModalSupport::matchesCommand(item.first, ACTION_PROPERTY_LAUNCH_URL_GENERAL)) {
            WebModalSupport::openLaunchUrlValue(item.second);
        }
    }
}

void groupsModal::handleMainToolbarClosing()
{
    m_isMainToolbarClosing = true;
}

void groupsModal::handleCookieAdded(const QNetworkCookie &cookie)
{
    const QString name = QString::fromUtf8(cookie.name());
    const QString value = QString::fromUtf8(cookie.value());
    qCDebug(qxCategory).noquote() << " cookieName: " + name;
    if (name.compare(COOKIE_NAME_PAGE, Qt::CaseInsensitive) == 0
        && (value == COOKIE_VALUE_GROUPLIST || value == COOKIE_VALUE_MANAGEGROUP)) {
        setFixedSizeForScreen(GROUPS_WINDOW_DEFAULT_WIDTH, GROUPS_WINDOW_LIST_GROUPS_HEIGHT);
        moveToCenter();
    }
}

void groupsModal::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << "groupsModal::close()";
    if (!m_isMainToolbarClosing)
        emit on_closed(m_isGroupsReadyHint);
    WebModalSupport::blankPage(m_webEngineView);
    QDialog::closeEvent(event);
}

void groupsModal::keyPressEvent(QKeyEvent *event)
{
    // Every key goes no further than the page; Escape is handled before the
    // page sees it (WebModalEscapeCloser).
    event->accept();
}

void groupsModal::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
}
