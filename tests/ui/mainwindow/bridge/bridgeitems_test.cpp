// The page-item vocabulary, the frequency letters, the page-token scripts and
// the server-set selection, without a window.

#include "api/clsVellConnectionManager.h"
#include "ui/mainwindow/MainWindow.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QJSValue>

namespace {

using Item = MainWindow::PageItem;

// The lookup compares whole names, so the bare prefix "qt.ui" gives Item::None, and several names
// may share one result, as the OpenUrl rows do. Whether surrounding blanks are forgiven depends on
// the name: the title accepts them, the frequency names do not.
TEST(BridgeItems, NamesMatchWithoutCaseAndOnlyTheTrimmedOnesAcceptBlanks)
{
    const struct
    {
        const char *name;
        Item expected;
    } cases[] = {
        {"qt.ui.title", Item::ScreenTitle},
        {"QT.UI.TITLE", Item::ScreenTitle},
        {"  qt.ui.title ", Item::ScreenTitle},
        {"qt.ui.height", Item::ScreenHeight},
        {"Qt.Ui.Width", Item::ScreenWidth},
        {" qt.app.action.login.token", Item::LoginToken},
        {"qt.app.action.login.rememberme", Item::RememberMe},
        // Exact names apart from letter case: a blank makes them unknown.
        {"qt.app.frequency1", Item::Frequency1},
        {"QT.APP.FREQUENCY2", Item::Frequency2},
        {" qt.app.frequency1", Item::None},
        {"qt.app.checkfrequency", Item::CheckFrequency},
        {"qt.app.checkfrequency ", Item::None},
        {"qt.app.session.courseid", Item::CourseId},
        {" qt.app.session.courseid", Item::None},
        {"qt.app.action.courses.archived", Item::OpenUrl},
        {"qt.app.action.user.privacypolicy", Item::OpenUrl},
        {"qt.app.action.user.remote.notfound", Item::OpenUrl},
        {"qt.app.action.user.termsofuse", Item::OpenUrl},
        {"qt.app.action.launchurl", Item::OpenUrl},
        {"qt.app.event.joinurl", Item::JoinUrl},
        {"qt.app.event.joinUrl", Item::JoinUrl},
        {"qt.app.action.fssologouturl", Item::SsoLogout},
        // Written by the application or without effect.
        {"qt.app.action.login.forgotPWD", Item::None},
        {"qt.app.base.connected", Item::None},
        {"lastAction", Item::None},
        {"qt.ui", Item::None},
        {"", Item::None},
    };
    // All rows share one expectation, so the name is streamed out to tell which row failed; EXPECT
    // lets the rows after it still run.
    for (const auto &c : cases)
        EXPECT_EQ(MainWindow::pageItemOf(QString::fromUtf8(c.name)), c.expected) << c.name;
}

// Zero here is the null character, meaning "no frequency", not the digit '0'. "@" and "E" are the
// characters just before 'A' and just after 'D', so they pin both ends of the range. "AB" shows
// that a valid first letter is not enough, while " b " shows that blanks are dropped and the
// letter is raised to upper case.
TEST(BridgeItems, FrequencyLettersAThroughDOnly)
{
    const struct
    {
        const char *text;
        char expected;
    } cases[] = {
        {"A", 'A'}, {"d", 'D'}, {" b ", 'B'}, {"\tc\n", 'C'}, {"E", 0}, {"", 0}, {"AB", 0}, {"1", 0}, {"@", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainWindow::getConvertFrequencyToChar(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Only letter case is forgiven: the trailing blank in "Courses " makes the title unknown, unlike
// the trimmed item names above.
TEST(BridgeItems, CourseListTitlesIgnoreCase)
{
    EXPECT_TRUE(MainWindow::isCoursesListPageTitle(QStringLiteral("Courses")));
    EXPECT_TRUE(MainWindow::isCoursesListPageTitle(QStringLiteral("courses & EVENTS")));
    EXPECT_FALSE(MainWindow::isCoursesListPageTitle(QStringLiteral("Courses ")));
    EXPECT_FALSE(MainWindow::isCoursesListPageTitle(QStringLiteral("Create Course")));
}

// A page stand-in: the scripts only touch window.sessionStorage.
class PageScript
{
public:
    explicit PageScript(bool withStorage)
    {
        // QJSEngine supplies no browser objects, so window must be made by hand. The storage
        // copies two browser traits: values are kept as text, and a missing key reads as null.
        // Without it, window.sessionStorage is undefined, and calling a method on it throws a
        // TypeError.
        m_engine.evaluate(withStorage ? QStringLiteral("var window = { sessionStorage: { data: {},"
                                                       " setItem: function (k, v) { this.data[k] = String(v); },"
                                                       " getItem: function (k) {"
                                                       " return k in this.data ? this.data[k] : null; } } };")
                                      : QStringLiteral("var window = {};"));
    }
    // Yields the value of the script's last expression, or the error object if an exception
    // escapes. Globals persist between calls, which lets one script read what an earlier one
    // stored.
    QJSValue run(const QString &script) { return m_engine.evaluate(script); }

private:
    QJSEngine m_engine;
};

// The tokens hold characters that could end or alter a quoted script string. Take \'; value = 'x:
// if only quotes were escaped, its own backslash would pair with the added one, the quote would
// close the string and the rest would run as code.
TEST(BridgeScripts, StoredTokenReadsBackIntact)
{
    const QString tokens[] = {QStringLiteral("plain.TOKEN-1"), QStringLiteral("it's"), QStringLiteral("back\\slash\\"),
                              QStringLiteral("\\'; value = 'x"), QStringLiteral("")};
    for (const QString &token : tokens) {
        // A new page for each token keeps a failed store from being hidden by the previous token's
        // value.
        PageScript page(true);
        EXPECT_EQ(page.run(MainWindow::jsSetAccessToken(token)).toString(), QStringLiteral("ok"))
            << token.toStdString();
        EXPECT_EQ(page.run(MainWindow::JS_GET_ACCESS_TOKEN).toString(), token) << token.toStdString();
    }
}

TEST(BridgeScripts, ReadWithoutStorageGivesEmptyTextAndStoreReportsTheError)
{
    PageScript page(false);
    // The script has to turn the absent storage into empty text itself, because an undefined or
    // null result would read here as "undefined" or "null".
    EXPECT_EQ(page.run(MainWindow::JS_GET_ACCESS_TOKEN).toString(), QString());
    const QString stored = page.run(MainWindow::jsSetAccessToken(QStringLiteral("t"))).toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("TypeError"))) << stored.toStdString();
}

// The selection, the address and the older-set flag are static, so a change would leak into later
// tests. GoogleTest builds a new fixture object for each test, so the member initialisers save the
// values before the body runs, and TearDown restores them even after a failed assertion.
class BridgeServerSets : public ::testing::Test
{
protected:
    void TearDown() override
    {
        MainWindow::BRANCH_SELECTION = m_selection;
        MainWindow::g_webUrl = m_webUrl;
        clsVellConnectionManager::g_usePreAccountRevampUrls = m_older;
    }

private:
    int m_selection = MainWindow::BRANCH_SELECTION;
    QString m_webUrl = MainWindow::g_webUrl;
    bool m_older = clsVellConnectionManager::g_usePreAccountRevampUrls;
};

TEST_F(BridgeServerSets, SelectionPicksTheWebAddress)
{
    MainWindow::g_webUrl = QStringLiteral("http://user:pw@127.0.0.1:8123/");
    // The older flag matters only for sets 1 to 3; 0 and 4 give the same address either way. A
    // selection outside 0 to 4 falls back to the development set and still follows the flag: 5
    // with false gives the current address, -1 with true the deprecated one.
    const struct
    {
        int selection;
        bool older;
        const QString &expected;
    } cases[] = {
        {0, false, MainWindow::g_webUrl},
        {0, true, MainWindow::g_webUrl},
        {1, false, MainWindow::VELL_WEB_SERVER_URL_QA},
        {1, true, MainWindow::VELL_WEB_SERVER_URL_QA_DEPRECATED},
        {2, false, MainWindow::VELL_WEB_SERVER_URL_DEV},
        {2, true, MainWindow::VELL_WEB_SERVER_URL_DEV_DEPRECATED},
        {3, false, MainWindow::VELL_WEB_SERVER_URL_BETA},
        {3, true, MainWindow::VELL_WEB_SERVER_URL_BETA_DEPRECATED},
        {4, false, MainWindow::VELL_WEB_SERVER_URL_PROD},
        {4, true, MainWindow::VELL_WEB_SERVER_URL_PROD},
        {5, false, MainWindow::VELL_WEB_SERVER_URL_DEV},
        {-1, true, MainWindow::VELL_WEB_SERVER_URL_DEV_DEPRECATED},
    };
    for (const auto &c : cases) {
        // getCurrentWebUrl takes no arguments and reads these statics, so both must be set before
        // each call.
        MainWindow::BRANCH_SELECTION = c.selection;
        clsVellConnectionManager::g_usePreAccountRevampUrls = c.older;
        EXPECT_EQ(MainWindow::getCurrentWebUrl(), c.expected) << c.selection << " " << c.older;
    }
}

TEST_F(BridgeServerSets, EverySetHasItsOwnHostAndTheLaunchRouteFitsIt)
{
    const QString hosts[] = {MainWindow::VELL_WEB_SERVER_URL_QA,
                             MainWindow::VELL_WEB_SERVER_URL_DEV,
                             MainWindow::VELL_WEB_SERVER_URL_BETA,
                             MainWindow::VELL_WEB_SERVER_URL_PROD,
                             MainWindow::VELL_WEB_SERVER_URL_QA_DEPRECATED,
                             MainWindow::VELL_WEB_SERVER_URL_DEV_DEPRECATED,
                             MainWindow::VELL_WEB_SERVER_URL_BETA_DEPRECATED};
    QStringList seen;
    for (const QString &host : hosts) {
        // The route is appended as plain text, so the address and the route must join with exactly
        // one '#'. Without it the fragment would be empty, and a second one would become part of
        // the fragment; either fails the comparison below.
        const QUrl url(host + MainWindow::LOGIN_PROPERTY_NAME_AUTOLOGIN_TARGET);
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << host.toStdString();
        EXPECT_EQ(url.fragment(), QStringLiteral("/qtlaunch/:token:")) << host.toStdString();
        // Checked before the host is added, or each would find itself. Comparing only the host
        // part means that two sets differing just in path or port would still count as duplicates.
        EXPECT_FALSE(seen.contains(url.host())) << host.toStdString();
        seen << url.host();
    }
}

} // namespace
