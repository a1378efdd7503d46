#include "util/clsAppEventFilter.h"

#include "util/qxlog.h"

#include <QEvent>
#include <QFileOpenEvent>

bool globalAppQuitEventReceived = false;

clsAppEventFilter::clsAppEventFilter(QObject *parent)
    : QObject(parent)
{
}

QString clsAppEventFilter::urlForLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString clsAppEventFilter::argumentForLog(const QString &argument)
{
    // Without a ":" there is no scheme, so the text cannot be a launch URL.
    return argument.contains(QLatin1Char(':')) ? urlForLog(QUrl(argument)) : argument;
}

bool clsAppEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched);
    switch (event->type()) {
    case QEvent::Quit:
        qCDebug(qxCategory) << "QEvent::Quit received";
        globalAppQuitEventReceived = true;
        break;
    case QEvent::WindowActivate:
        emit on_WindowActivate();
        break;
    case QEvent::WindowDeactivate:
        emit on_WindowDeactivate();
        break;
    case QEvent::FileOpen: {
        const auto *openEvent = static_cast<QFileOpenEvent *>(event);
        qCDebug(qxCategory) << "eventFilter" << event->type() << urlForLog(openEvent->url());
        openRequested(openEvent->url(), openEvent->file());
        break;
    }
    default:
        break;
    }
    // Never swallow an event: the quit and the activations must proceed.
    return false;
}

void clsAppEventFilter::openRequested(const QUrl &url, const QString &file)
{
    if (!url.isEmpty()) {
        m_lastUrl = url;
        ++m_urlCount;
        emit on_UrlOpen(url);
    } else if (!file.isEmpty()) {
        m_lastFile = file;
        ++m_fileCount;
        emit on_FileOpen(file);
    } else {
        qCWarning(qxCategory) << "eventFilter"
                              << "unknown, empty file and url";
    }
}

int clsAppEventFilter::resendNotifications()
{
    int total = 0;
    if (m_urlCount > 0) {
        total = m_urlCount;
        m_urlCount = 0;
        qCDebug(qxCategory) << "resendNotifications"
                            << "resend url" << urlForLog(m_lastUrl);
        emit on_UrlOpen(m_lastUrl);
    }
    if (m_fileCount > 0) {
        const int files = m_fileCount;
        m_fileCount = 0;
        qCDebug(qxCategory) << "resendNotifications"
                            << "resend file" << m_lastFile;
        emit on_FileOpen(m_lastFile);
        total += files;
    }
    qCDebug(qxCategory) << "resendNotifications"
                        << "resend total:" << total;
    return total;
}
