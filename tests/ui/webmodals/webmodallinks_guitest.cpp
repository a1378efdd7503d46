// Links that the web modals' pages ask the desktop to open.

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include "ui/events/WebModalSupport.h"

namespace {

class WebModalLinkSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void openUrl(const QUrl &url) { opened.append(url); }
};

} // namespace

TEST(WebModalLinks, OnlyWebAndMailLinksReachTheDesktop)
{
    const struct
    {
        const char *value; // as the page sends it, percent-encoded
        bool opened;
    } cases[] = {
        {"https%3A%2F%2Fhelp.example.org%2Fa", true},
        {"http%3A%2F%2Fhelp.example.org%2F", true},
        {"mailto%3Asupport%40example.org", true},
        {"file%3A%2F%2F%2Fetc%2Fpasswd", false},
        {"ssh%3A%2F%2Fhost.example.org", false},
        {"javascript%3Aalert(1)", false},
        {"%2Fetc%2Fpasswd", false},
        {"https%3A%2F%2F%2Fno-host", false},
    };
    WebModalLinkSink sink;
    const char *schemes[] = {"https", "http", "mailto", "file", "ssh", "javascript"};
    for (const char *scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "openUrl");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        sink.opened.clear();
        WebModalSupport::openLaunchUrlValue(QString::fromLatin1(c.value));
        EXPECT_EQ(sink.opened.size(), c.opened ? 1 : 0);
    }
    for (const char *scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

#include "webmodallinks_guitest.moc"
