#pragma once

#include <QUrl>

// Which addresses that web pages or the cloud hand the application may be
// opened: pages come from the network, so a local file, a script or another
// program's scheme never is.
namespace WebLinkPolicy {

// http or https with a host: what a web view of ours may load.
bool isWebAddress(const QUrl &url);
// A web address or a mailto link: what goes to the desktop's handler.
bool isDesktopLink(const QUrl &url);

} // namespace WebLinkPolicy
