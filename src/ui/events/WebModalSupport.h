#pragma once

#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

class QVBoxLayout;
class QWebEngineView;
class QWidget;

// What the web-app modals share: the signed launch URL, the masked form
// used in logs, the page-command matching and the centring on screen.
namespace WebModalSupport {

using QueryItems = QList<QPair<QString, QString>>;

// The launch URL of the web application signed with the main window's access
// token, with `items` after the site's own query items, packed in the
// fragment. Empty when there is no main window or its site is unknown.
QUrl buildLaunchUrl(const QueryItems &items);

// The URL as text with every occurrence of the access token replaced.
QString maskedUrl(const QUrl &url);

// The URL's query items (also those packed in the fragment), pretty-decoded,
// in their order.
QueryItems pageCommandItems(const QUrl &url);

// Trimmed, case-insensitive comparison of a page command's key or value.
bool matchesCommand(const QString &text, const QString &constant);

// Decodes a launch-URL command's value and opens it in the desktop's handler
// when it is a web or mail link; anything else is logged and dropped.
void openLaunchUrlValue(const QString &value);

// The screen area the widget is on (the primary screen when it has none).
QRect availableGeometryFor(const QWidget *widget);

// `size` clipped to `area` (less `titleBarHeight` in height), centred in the
// area with its top moved down by `titleBarHeight`. Logs the clipping.
QRect centredClientRect(const QRect &area, QSize size, int titleBarHeight);

// Creates the dialog's web view in its gap-free layout, on a profile that
// keeps no cache and no persistent cookies and starts without cookies; its
// page follows only web and mail links.
QWebEngineView *createWebView(QWidget *dialog, QVBoxLayout *layout);

// Puts the window at the popup level without taking the keyboard unless needed.
void raiseToPopupLevel(QWidget *dialog);

// Stops the page, so the next showing starts from a clean one. A view that
// never loaded a page is left alone: its first load would start the web
// contents and a rendering context of their own (a megabyte and more, kept
// with the window) for nothing shown, as the class's end closes the groups
// window whether or not it was opened.
void blankPage(QWebEngineView *view);

} // namespace WebModalSupport
