// Where a page already shown may take its frames by itself, and what is left
// of the file name it suggests for a download.

#include <gtest/gtest.h>

#include <QUrl>

#include "util/WebLinkPolicy.h"

// Each row is asked twice of mayPageNavigate, as a main-frame and as a sub-frame navigation. The
// last three rows differ between the two: about:blank, data: and blob: are accepted in a sub-frame
// only. A permitted scheme is not enough by itself, since https without a host and mailto without
// an address are refused in both, while an upper-case HTTP passes.
TEST(WebLinkPolicy, PagesNavigateToWebAndMailLinksAndFramesAlsoToBrowserContent)
{
    const struct
    {
        const char *url;
        bool mainFrame;
        bool subFrame;
    } cases[] = {
        {"https://help.example.org/a", true, true},
        {"HTTP://help.example.org/", true, true},
        {"mailto:support@example.org", true, true},
        {"https:///no-host", false, false},
        {"mailto:", false, false},
        {"file:///etc/passwd", false, false},
        {"quorixtest:payload", false, false},
        {"javascript:alert(1)", false, false},
        {"ftp://files.example.org/", false, false},
        {"about:blank", false, true},
        {"data:text/html,x", false, true},
        {"blob:https://help.example.org/6e1c", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(WebLinkPolicy::mayPageNavigate(url, true), c.mainFrame);
        EXPECT_EQ(WebLinkPolicy::mayPageNavigate(url, false), c.subFrame);
    }
}

TEST(WebLinkPolicy, ASuggestedFileNameKeepsNoFolder)
{
    // Both slash kinds count as separators, so "..\\..\\Startup\\run.bat" leaves "run.bat". A last
    // part of "." or "..", or nothing after the final slash, gives an empty name, so callers must
    // handle that result. A leading dot survives, as in ".bashrc".
    const struct
    {
        const char *suggested;
        const char *plain;
    } cases[] = {
        {"report.csv", "report.csv"},
        {" notes 1.txt ", "notes 1.txt"},
        {"../../.bashrc", ".bashrc"},
        {"/etc/cron.d/job", "job"},
        {"..\\..\\Startup\\run.bat", "run.bat"},
        {"folder/", ""},
        {"..", ""},
        {"a/.", ""},
        {"", ""},
        // Control and bidirectional formatting characters are dropped.
        {"invoice\u202Efdp.exe", "invoicefdp.exe"},
        {"a\u2066b\u2069\u200Fc.txt", "abc.txt"},
        {"line\nbreak\t.txt", "linebreak.txt"},
        {"..\u202E/x", "x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebLinkPolicy::plainFileName(QString::fromUtf8(c.suggested)), QString::fromUtf8(c.plain))
            << c.suggested;
}

TEST(WebLinkPolicy, AMailLinkKeepsItsAddressesAndTheFieldsTheInstructorSees)
{
    // The second row shows that field names match in any case and come back in lower case, and
    // that fields outside the kept set disappear. In the third, %3F is an encoded question mark,
    // so QUrl sees no query there; the address must still end before it.
    const struct
    {
        const char *link;
        const char *kept;
    } cases[] = {
        {"mailto:a@quorix.example?to=b@quorix.example&cc=c@quorix.example&bcc=d@quorix.example&subject=Hi&body=x",
         "mailto:a@quorix.example?to=b@quorix.example&cc=c@quorix.example&bcc=d@quorix.example&subject=Hi&body=x"},
        {"mailto:a@quorix.example?BCC=d@quorix.example&attach=/etc/passwd&attachment=/a&in-reply-to=x",
         "mailto:a@quorix.example?bcc=d@quorix.example"},
        {"mailto:a@quorix.example%3Fattach=/etc/passwd", "mailto:a@quorix.example"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebLinkPolicy::mailLinkToOpen(QUrl(QString::fromLatin1(c.link))).toString(),
                  QString::fromLatin1(c.kept))
            << c.link;
}
