#pragma once

#include <QUrl>

class QWebEngineDownloadRequest;

// Which addresses that web pages or the cloud hand the application may be
// opened: pages come from the network, so a local file, a script or another
// program's scheme never is.
namespace WebLinkPolicy {

// http or https with a host: what a web view of ours may load.
bool isWebAddress(const QUrl &url);
// A mailto link, of any letter case.
bool isMailLink(const QUrl &url);
// A web address or a mailto link: what goes to the desktop's handler.
bool isDesktopLink(const QUrl &url);
// Where a page already shown may take one of its frames by itself: a desktop
// link (web addresses load, mail links go to the desktop's handler); a frame
// inside the page may also hold the browser's own content (about:, data:,
// blob:), which reaches neither the files nor another program.
bool mayPageNavigate(const QUrl &url, bool isMainFrame);

// Hands a desktop link to the desktop's handler; anything else is logged by
// its scheme alone (the rest may carry what a log must not) and dropped. A
// mail link goes as mailLinkToOpen rebuilds it.
void openOnDesktop(const QUrl &url);
// A mail link with its addresses and only the "to", "cc", "bcc", "subject"
// and "body" fields, which the instructor sees in the mail program before
// sending: a page must not have the mail program attach a file of the
// instructor's ("attach=") or take any other field of its own.
QUrl mailLinkToOpen(const QUrl &url);
// A page's navigation to a mail link goes to the desktop through
// openOnDesktop rather than to the engine's handler, which passes it whole:
// true when it was one (the page's navigation is then refused).
bool takeMailNavigation(const QUrl &url);

// A page may not write files on its own: the download is cancelled and logged.
void refuseDownload(QWebEngineDownloadRequest *download);

// The last part of the file name a page suggests, so that no folder of the
// page's choosing is ever proposed, without control or bidirectional
// formatting characters (which can make "report\u202Efdp.exe" read as a
// document); empty when nothing plain is left ("", ".", "..").
QString plainFileName(const QString &suggested);

// Where an address's content comes from, as the instructor is shown it:
// scheme, host and any port for a web address (a blob's its creator's),
// else the scheme alone.
QString originText(const QUrl &url);

} // namespace WebLinkPolicy
