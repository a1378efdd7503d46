// The page -> application half of the web-page bridge: every address change
// of the web view is read item by item and acted on.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsFragmentPackedUrl.h"
#include "api/clsVellConnectionManager.h"
#include "config/clsSettings.h"
#include "implementations/ActionList.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "util/WebLinkPolicy.h"
#include "util/dlgDebugLogging.h"
#include "util/qxlog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

// Items whose names are compared without trimming (letter case still ignored).
struct PageItemName
{
    const QString &name;
    MainWindow::PageItem item;
    bool trimmed;
};

const PageItemName kPageItemNames[] = {
    {MainWindow::UI_PROPERTY_NAME_SCREEN_HEIGHT, MainWindow::PageItem::ScreenHeight, true},
    {MainWindow::UI_PROPERTY_NAME_SCREEN_WIDTH, MainWindow::PageItem::ScreenWidth, true},
    {MainWindow::UI_PROPERTY_NAME_SCREEN_TITLE, MainWindow::PageItem::ScreenTitle, true},
    {MainWindow::LOGIN_PROPERTY_NAME_ACCESS_TOKEN, MainWindow::PageItem::LoginToken, true},
    {MainWindow::LOGIN_PROPERTY_NAME_REMEMBER_ME, MainWindow::PageItem::RememberMe, true},
    {MainWindow::BASE_PROPERTY_NAME_FREQUENCY_1, MainWindow::PageItem::Frequency1, false},
    {MainWindow::BASE_PROPERTY_NAME_FREQUENCY_2, MainWindow::PageItem::Frequency2, false},
    {MainWindow::BASE_PROPERTY_NAME_SCAN_FREQUENCY, MainWindow::PageItem::CheckFrequency, false},
    {MainWindow::COURSE_PROPERTY_NAME_ID, MainWindow::PageItem::CourseId, false},
    {MainWindow::COURSE_PROPERTY_NAME_ARCHIVE, MainWindow::PageItem::OpenUrl, true},
    {MainWindow::ACTION_PROPERTY_LAUNCH_URL_PRIVACY_POLICY, MainWindow::PageItem::OpenUrl, true},
    {MainWindow::ACTION_PROPERTY_LAUNCH_URL_REMOTE_NOTFOUND, MainWindow::PageItem::OpenUrl, true},
    {MainWindow::ACTION_PROPERTY_LAUNCH_URL_TERMS_OF_USE, MainWindow::PageItem::OpenUrl, true},
    {MainWindow::ACTION_PROPERTY_LAUNCH_URL_GENERAL, MainWindow::PageItem::OpenUrl, true},
    {MainWindow::EVENT_PROPERTY_JOIN_URL, MainWindow::PageItem::JoinUrl, true},
    {MainWindow::ACTION_PROPERTY_LAUNCH_URL_SSOLOGOUT, MainWindow::PageItem::SsoLogout, true},
};

// A positive decimal that fits an int, else 0 (no minimum).
int pageMinimumSize(const QString &value)
{
    bool ok = false;
    const int parsed = value.trimmed().toInt(&ok);
    return ok && parsed > 0 ? parsed : 0;
}

// URL-valued items arrive percent-encoded inside the already decoded value.
QString pagePercentDecoded(const QString &value)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value.toUtf8()));
}

bool containsSignIn(const QString &title)
{
    return title.contains(QLatin1String("sign in"), Qt::CaseInsensitive);
}

// Action-table entries that follow the page.
constexpr int kNewCourseAction = ActionList::newCourse;
constexpr int kArchivedCoursesAction = ActionList::archivedCourses;
constexpr int kCheckForUpdateAction = ActionList::checkForUpdate;

// Items that make the desktop do something rather than describe the page.
bool isPageActionItem(MainWindow::PageItem item)
{
    using Item = MainWindow::PageItem;
    switch (item) {
    case Item::LoginToken:
    case Item::CheckFrequency:
    case Item::CourseId:
    case Item::OpenUrl:
    case Item::JoinUrl:
    case Item::SsoLogout:
        return true;
    default:
        return false;
    }
}

// A course start and an address to open follow the address that brings
// them, not the window's own rewrites of it that still carry them.
bool actsOncePerAddress(MainWindow::PageItem item)
{
    return item == MainWindow::PageItem::CourseId || item == MainWindow::PageItem::OpenUrl;
}

} // namespace

MainWindow::PageItem MainWindow::pageItemOf(const QString &name)
{
    const QString lowered = name.toLower();
    const QString trimmedLowered = lowered.trimmed();
    for (const PageItemName &entry : kPageItemNames) {
        const QString &candidate = entry.trimmed ? trimmedLowered : lowered;
        if (candidate == entry.name.toLower())
            return entry.item;
    }
    return PageItem::None;
}

QString MainWindow::pageActionEffect(PageItem item, const QString &value)
{
    switch (item) {
    case PageItem::OpenUrl:
    case PageItem::JoinUrl:
    case PageItem::SsoLogout:
        return QUrl(pagePercentDecoded(value.trimmed()).trimmed(), QUrl::TolerantMode).toString(QUrl::FullyDecoded);
    default:
        return value.trimmed();
    }
}

QList<QPair<MainWindow::PageItem, QString>> MainWindow::pageActionItemsOf(const QUrl &url)
{
    QList<QPair<PageItem, QString>> actions;
    const clsFragmentPackedUrl packed(url);
    QString spaced = packed.m_query.query(QUrl::FullyEncoded);
    spaced.replace(QLatin1Char('+'), QLatin1String("%20"));
    for (const QUrlQuery &reading : {packed.m_query, QUrlQuery(spaced)}) {
        for (const auto &item : reading.queryItems(QUrl::FullyDecoded)) {
            // Whatever the window trims or not, the web application may.
            const PageItem kind = pageItemOf(item.first.trimmed());
            const QPair<PageItem, QString> action(kind, pageActionEffect(kind, item.second));
            if (isPageActionItem(kind) && !actions.contains(action))
                actions.append(action);
        }
    }
    return actions;
}

bool MainWindow::isWebApplicationAddress(const QUrl &url) const
{
    if (!WebLinkPolicy::isWebAddress(url))
        return false;
    if (BridgeAddressJudge::sameOrigin(url, getCurrentWebUrlWithoutUserInfo()))
        return true;
    const QString override = m_urlAdd.trimmed();
    return !override.isEmpty() && BridgeAddressJudge::sameOrigin(url, QUrl(override, QUrl::TolerantMode));
}

void MainWindow::onUrlChanged(const QUrl &url)
{
    const QString newText = url.toString();
    const QString lastText = m_lastUrl.toString();
    const bool changed = newText != lastText;
    const bool tokenInvolved =
        newText.contains(LOGIN_PROPERTY_NAME_ACCESS_TOKEN) || lastText.contains(LOGIN_PROPERTY_NAME_ACCESS_TOKEN);
    if (!tokenInvolved) {
        qCDebug(qxCategory).noquote() << "url chg:" << webUrlForLog(newText) << "usbct:" << m_usbBaseStatusChangeCount
                                      << m_isUsbBaseConnected << "chg:" << changed << "prev:" << webUrlForLog(lastText);
    }

    // Asked of every report: it follows the document the view shows. The
    // window's own load is reported before the engine has made it an entry
    // of the history; the engine's reports are of the entry shown.
    using Verdict = BridgeAddressJudge::Verdict;
    QWebEngineHistory *history = ui && ui->webEngineView ? ui->webEngineView->page()->history() : nullptr;
    const bool windowsLoad = history && history->currentItem().url() != url;
    Verdict verdict = m_addressJudge.judge(url, windowsLoad ? BridgeAddressJudge::Report::Window
                                                            : BridgeAddressJudge::Report::Engine);
    if (!windowsLoad)
        allowPageClipboard(verdict != Verdict::Foreign);

    if (globalUpdaterRunningOnRequiredUpdate) {
        qCDebug(qxCategory) << "onUrlChanged"
                            << "return because globalUpdaterRunningOnRequiredUpdate is true";
        return;
    }

    // Leaving a create page makes the base items be written again.
    if (lastText.contains(QStringLiteral("title=%1").arg(PAGE_TITLE_CREATE_COURSE))
        || lastText.contains(QStringLiteral("title=%1").arg(PAGE_TITLE_CREATE_EVENT))) {
        m_baseIndicatorSent = false;
        m_baseUrlSent = false;
    }
    const QList<QPair<PageItem, QString>> donePreviously = m_pageActionsDone;
    m_pageActionsDone.clear();
    m_lastUrl = url;

    m_minimumScreenWidth = 0;
    m_minimumScreenHeight = 0;
    m_screenTitle.clear();

    // A history entry made from a refused address stays refused, whichever
    // document brings it back.
    const int historyEntry = ui && ui->webEngineView ? ui->webEngineView->page()->history()->currentItemIndex() : -1;
    if (verdict == Verdict::Acts && m_refusedHistoryEntries.contains(historyEntry, url)) {
        qCDebug(qxCategory).noquote() << "page items not read, the history entry's address was refused";
        verdict = Verdict::Refused;
    }
    // The view also shows single-sign-on pages and links the web application
    // offers: their addresses drive nothing, and neither does the address
    // another host's page sends the view to, even on the web application.
    if (verdict != Verdict::Acts) {
        if (verdict == Verdict::Refused)
            qCDebug(qxCategory).noquote() << "page items not read, the address comes from another host's navigation";
        else
            qCDebug(qxCategory).noquote() << "page items not read, not the web application's origin:" << url.host();
        // The web application keeps the items it does not know in the
        // addresses it moves on to: they stay refused in its document.
        m_pageActionsRefused = verdict == Verdict::Refused ? pageActionItemsOf(url) : QList<QPair<PageItem, QString>>();
        if (verdict == Verdict::Refused)
            m_refusedHistoryEntries.insert(historyEntry, url);
        return;
    }

    // A refused item stays refused while the addresses carry it on, in any
    // form; once one leaves it out, the web application may bring it anew.
    const QList<QPair<PageItem, QString>> carried = pageActionItemsOf(url);
    m_pageActionsRefused.erase(
        std::remove_if(m_pageActionsRefused.begin(), m_pageActionsRefused.end(),
                       [&carried](const QPair<PageItem, QString> &refused) { return !carried.contains(refused); }),
        m_pageActionsRefused.end());
    if (!m_pageActionsRefused.isEmpty() && !m_refusedHistoryEntries.contains(historyEntry, url))
        m_refusedHistoryEntries.insert(historyEntry, url);

    clsFragmentPackedUrl packed(url);
    const QList<QPair<QString, QString>> items = packed.m_query.queryItems(QUrl::FullyDecoded);
    QString urlToOpen;
    bool titleSeen = false;
    bool checkFrequency = false;
    bool carriesUrlToOpen = false;
    QStringList openItems;

    for (const auto &item : items) {
        const QString value = item.second.trimmed();
        const PageItem kind = pageItemOf(item.first);
        // An address that names one to open is not one to return to, even
        // when its opening is past.
        carriesUrlToOpen = carriesUrlToOpen || (kind == PageItem::OpenUrl && !value.isEmpty());
        const QPair<PageItem, QString> action(kind, value);
        if (isPageActionItem(kind) && m_pageActionsRefused.contains({kind, pageActionEffect(kind, value)}))
            continue;
        if (kind == PageItem::OpenUrl)
            openItems << value;
        if (actsOncePerAddress(kind) && donePreviously.contains(action)) {
            if (kind == PageItem::CourseId)
                m_pageActionsDone.append(action);
            continue;
        }
        switch (kind) {
        case PageItem::None:
            break;
        case PageItem::ScreenHeight:
            m_minimumScreenHeight = pageMinimumSize(value);
            break;
        case PageItem::ScreenWidth:
            m_minimumScreenWidth = pageMinimumSize(value);
            break;
        case PageItem::ScreenTitle:
            if (value.isEmpty()) {
                m_screenTitle.clear();
            } else {
                handlePageTitle(value);
                titleSeen = true;
            }
            break;
        case PageItem::LoginToken:
            handlePageLoginToken(value);
            break;
        case PageItem::RememberMe:
            if (value.isEmpty())
                qCDebug(qxCategory) << "Empty loginrememberme";
            else
                qCDebug(qxCategory).noquote() << "Setting loginrememberme=" << value;
            m_rememberMe = value;
            break;
        case PageItem::Frequency1:
            m_frequency1 = value;
            break;
        case PageItem::Frequency2:
            m_frequency2 = value;
            break;
        case PageItem::CheckFrequency:
            checkFrequency = value == BASE_PROPERTY_NAME_SCAN_FREQUENCY_ACTIVE_VALUE;
            break;
        case PageItem::CourseId:
            m_pageActionsDone.append(action);
            onStartCourse(value);
            break;
        case PageItem::OpenUrl:
            if (!value.isEmpty())
                urlToOpen = pagePercentDecoded(value);
            break;
        case PageItem::JoinUrl:
            // The reload comes back through this handler without the item.
            handleJoinUrl(packed, item.first, value);
            return;
        case PageItem::SsoLogout:
            handleSsoLogout(value);
            break;
        }
    }

    // Every address to open this one names is answered now, opened or not.
    for (const QString &value : std::as_const(openItems))
        m_pageActionsDone.append({PageItem::OpenUrl, value});

    synchronizeRememberme();

    if (titleSeen && pageMayShowWindow())
        showAfterPageTitle();

    if (!urlToOpen.isEmpty())
        WebLinkPolicy::openOnDesktop(QUrl(urlToOpen, QUrl::TolerantMode));
    else if (!carriesUrlToOpen && !newText.contains(QLatin1String("/qtlaunch")))
        m_urlByPageTitle.insert(m_lastPageTitle, url);

    // After this report has been handled.
    QTimer::singleShot(0, this, qOverload<>(&MainWindow::setUsbBaseIndicatorAndDisplayResolution));

    if (checkFrequency && !m_frequency1.trimmed().isEmpty() && !m_frequency2.trimmed().isEmpty())
        scanFrequency(getConvertFrequencyToChar(m_frequency1), getConvertFrequencyToChar(m_frequency2));
}

void MainWindow::allowPageClipboard(bool allowed)
{
    QWebEngineSettings *settings = ui && ui->webEngineView ? ui->webEngineView->page()->settings() : nullptr;
    if (settings && settings->testAttribute(QWebEngineSettings::JavascriptCanAccessClipboard) != allowed)
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, allowed);
}

void MainWindow::handlePageTitle(const QString &title)
{
    if (title != m_lastPageTitle)
        qCInfo(qxCategory).noquote() << "New page title:" << title;
    if (title == PAGE_TITLE_CREATE_COURSE || title == PAGE_TITLE_CREATE_EVENT) {
        qCDebug(qxCategory).noquote() << "setting m_ignoreNextWebviewLoadError to true new page title:" << title;
        m_ignoreNextWebviewLoadError = true;
    }
    m_lastPageTitle = title;
    m_screenTitle = title;
    m_frequenciesChecked = false;

    const bool signInPage = containsSignIn(title);
    if (!signInPage) {
        if (m_easterEggKeyShortcut)
            m_easterEggKeyShortcut->blockSignals(true);
    } else {
        signOutOfTheRestCore();
        if (m_easterEggKeyShortcut)
            m_easterEggKeyShortcut->blockSignals(false);
        m_isUserLoggedIn = false;
        if (m_actionList && m_actionList->actionList.value(kCheckForUpdateAction))
            m_actionList->actionList.value(kCheckForUpdateAction)->setEnabled(false);
    }

    if ((signInPage || title.contains(QLatin1String("create account"), Qt::CaseInsensitive)) && m_dlgDebugLogging
        && m_dlgDebugLogging->loggingMode() == dlgDebugLogging::LOGGING_STARTED) {
        m_dlgDebugLogging->setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);
    }

    const bool courseList = isCoursesListPageTitle(title);
    if (m_actionList) {
        for (const int index : {kNewCourseAction, kArchivedCoursesAction}) {
            if (QAction *action = m_actionList->actionList.value(index))
                action->setEnabled(courseList);
        }
    }
    if (m_ffOverrideShortcut)
        m_ffOverrideShortcut->setEnabled(courseList);
}

void MainWindow::handlePageLoginToken(const QString &token)
{
    if (token.isEmpty()) {
        setLoginToken(QString());
        return;
    }
    ++m_pageLoginTokenCount;
    const bool consumed =
        m_connectionManager && m_connectionManager->state() <= clsVellConnectionManager::STATE_SECRET_KEY_RECEIVED;
    qCDebug(qxCategory) << "onUrlChanged"
                        << "new login token:"
                        << "<LOGIN_TOKEN>"
                        << "consumed:" << consumed << "count:" << m_pageLoginTokenCount;
    if (consumed)
        setupAutologinTokenRequest();
    setLoginToken(token);
}

void MainWindow::handleJoinUrl(clsFragmentPackedUrl &packed, const QString &itemName, const QString &value)
{
    const QString joinUrl = pagePercentDecoded(value);
    qCDebug(qxCategory).noquote() << "Got join URL from web: " << joinUrl;
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(joinUrl);
        qCDebug(qxCategory).noquote() << "URL copied to clipboard is: " << clipboard->text();
    }
    // Removed under the name the page used: a reload that still carried the
    // item would come back here again and again.
    packed.removeNormalizedQueryItem(itemName);
    // The view reports a new address at once: load it on the next pass so the
    // reload does not re-enter this handler.
    const QUrl reload = packed.getRebuilt();
    QTimer::singleShot(0, this, [this, reload] {
        if (ui && ui->webEngineView)
            ui->webEngineView->setUrl(reload);
    });
}

void MainWindow::handleSsoLogout(const QString &value)
{
    qCDebug(qxCategory).noquote() << "Got SSO Logout URL from web: "
                                  << clsVellConnectionManager::FilterOutSecurityInfo(pagePercentDecoded(value));
    // The profile of the page that set the cookies.
    QWebEngineProfile *profile = ui && ui->webEngineView ? ui->webEngineView->page()->profile() : nullptr;
    QWebEngineCookieStore *store = profile ? profile->cookieStore() : nullptr;
    if (store) {
        for (const QNetworkCookie &cookie : std::as_const(m_ssoCookies))
            store->deleteCookie(cookie, QUrl());
    }
    m_ssoCookies.clear();
}

// The first recognised page shows the window.
void MainWindow::showAfterPageTitle()
{
    const bool wasVisible = isVisible();
    qCDebug(qxCategory) << "gotoneprop visible" << wasVisible;
    if (!wasVisible) {
        qCDebug(qxCategory) << "Showing window for first time";
        m_ignoreMoveEventCount = 1;
    }
    qCDebug(qxCategory) << "close splash, geo" << frameGeometry();
    closeSplash(SPLASH_MAIN_PAGE_UP);
    if (!wasVisible)
        show();
    m_ignoreMoveEventCount = 0;

    if (!wasVisible) {
        const QVariant saved =
            m_settings ? m_settings->getDirectValue(clsSettings::UI_MAINWINDOW_POSITION) : QVariant();
        if (saved.isValid()) {
            qCDebug(qxCategory) << "Restore window position" << saved << "cur pos" << frameGeometry();
            moveToCenter();
            qCDebug(qxCategory) << "Restored to" << frameGeometry();
            m_windowPositionSet = true;
        } else {
            m_windowPositionSet = false;
        }
    }
    refreshUi();
}

void MainWindow::setMinimumScreenHeight(const int &height)
{
    m_minimumScreenHeight = height;
}

void MainWindow::setMinimumScreenWidth(const int &width)
{
    m_minimumScreenWidth = width;
}

int MainWindow::getMinimumScreenHeight() const
{
    return m_minimumScreenHeight;
}

int MainWindow::getMinimumScreenWidth() const
{
    return m_minimumScreenWidth;
}

void MainWindow::setScreenTitle(const QString &title)
{
    m_screenTitle = title;
}

QString MainWindow::getScreenTitle() const
{
    return m_screenTitle;
}

void MainWindow::setLoginRememberMe(const QString &rememberMe)
{
    m_rememberMe = rememberMe;
}

QString MainWindow::getLoginRememberMe() const
{
    return m_rememberMe;
}

void MainWindow::setFrequency1(const QString &frequency)
{
    m_frequency1 = frequency;
}

void MainWindow::setFrequency2(const QString &frequency)
{
    m_frequency2 = frequency;
}

QString MainWindow::getFrequency1() const
{
    return m_frequency1;
}

QString MainWindow::getFrequency2() const
{
    return m_frequency2;
}
