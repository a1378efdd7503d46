// The instructor web page as a screen reader reads it: with the environment
// start-up prepares for the web engine, the sign-in page's fields and button
// are in the main window's accessibility tree with their names and roles.
// In a program of its own: the web engine reads that environment once, when
// the first web view of the process starts it.

#include "platforms/PlatformEnvironment.h"
#include "ui/mainwindow/signin/SignInFixture.h"

#include "support/AccessibleNodes.h"
#include "support/testcloud/TestCloudWebApp.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>

#include <string>

namespace {

using testcloud::TestCloudWebApp;

// How deep the page's elements lie under the web view.
const int kMaxTreeDepth = 24;

struct Accessible
{
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
};

void collect(QAccessibleInterface *node, int depth, QList<Accessible> &out)
{
    if (!node || !node->isValid() || depth > kMaxTreeDepth)
        return;
    out.append({node->role(), node->text(QAccessible::Name), node->state()});
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), depth + 1, out);
}

// Everything under the main window's web view, in tree order.
QList<Accessible> webViewTree(QWebEngineView *view)
{
    QList<Accessible> all;
    collect(QAccessible::queryAccessibleInterface(view), 0, all);
    return all;
}

std::string describe(const QList<Accessible> &tree)
{
    std::string text;
    for (const Accessible &a : tree)
        text += "\n  role " + std::to_string(int(a.role)) + " \"" + a.name.toStdString() + "\"";
    return text;
}

class WebPageAccessibility : public SignInTest
{
protected:
    void SetUp() override
    {
        // As start-up does before the application's web engine exists.
        platformPrepareEnvironment();
        SignInTest::SetUp();
        if (HasFatalFailure())
            return;
        webApp.install(rig.cloud);
    }

    void TearDown() override
    {
        SignInTest::TearDown();
        QAccessible::setActive(false);
    }

    TestCloudWebApp webApp;
};

TEST_F(WebPageAccessibility, TheSignInPagesFieldsAndButtonAreReadWithTheirNames)
{
    w->mainWindowInit();
    ASSERT_TRUE(waitUntil([&] { return w->m_lastPageTitle == QLatin1String(TestCloudWebApp::TITLE_SIGNIN); }))
        << w->m_lastPageTitle.toStdString();

    // A screen reader comes; the engine builds the page's tree in its own time.
    QAccessible::setActive(true);
    QList<Accessible> tree;
    const auto signInRead = [&] {
        tree = webViewTree(rig.webView());
        return accessibleNodeIndex(tree, QAccessible::Button, QStringLiteral("Sign In")) >= 0;
    };
    ASSERT_TRUE(waitUntil(signInRead)) << "the web view's tree:" << describe(tree);

    const int email = accessibleNodeIndex(tree, QAccessible::EditableText, QStringLiteral("Email"));
    const int password = accessibleNodeIndex(tree, QAccessible::EditableText, QStringLiteral("Password"));
    const int signIn = accessibleNodeIndex(tree, QAccessible::Button, QStringLiteral("Sign In"));
    ASSERT_GE(email, 0) << describe(tree);
    ASSERT_GE(password, 0) << describe(tree);
    EXPECT_FALSE(tree.at(email).state.passwordEdit);
    EXPECT_TRUE(tree.at(password).state.passwordEdit);
    // Read in the order the page gives them.
    EXPECT_LT(email, password);
    EXPECT_LT(password, signIn);
}

} // namespace
