// Remember-me storage and the window layout each page of the web
// application asks for.

#include "ui/mainwindow/MainWindow.h"

#include "config/clsSettings.h"
#include "ui/toolbar/clsWindowPlacementValidator.h"
#include "util/qxlog.h"

void MainWindow::synchronizeRememberme()
{
    if (m_userId.isEmpty()) {
        // Kept in m_rememberMe; the user-id handler comes back here.
        qCWarning(qxCategory) << "synchronizeRememberme"
                              << "deferring remember me changes until userid received";
        return;
    }
    if (!m_settings)
        return;
    // A sign-in during the class is kept for its instructor only once it is
    // known to be theirs: what its page asks to remember waits until then.
    if (pageSignInHeldFromClass()) {
        qCDebug(qxCategory) << "synchronizeRememberme"
                            << "held while the class's sign-in is held";
        return;
    }

    const QString rememberMeKey = clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME, m_userId);
    if (m_rememberMe.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        m_settings->setValue(rememberMeKey, m_rememberMe);
        m_settings->setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, m_userId),
                             getLoginToken(), true);
    } else if (m_rememberMe.trimmed().isEmpty()) {
        qCDebug(qxCategory) << "synchronizeRememberme"
                            << "loginrememberme not set";
    } else {
        // The saved access token stays; start-up ignores it without remember-me.
        m_settings->setValue(rememberMeKey, QString());
    }
}

void MainWindow::refreshUi()
{
    // Keys of the page being left and of the page coming.
    const bool full = isMaximized() || isFullScreen();
    const QString oldKey = windowTitle().trimmed().toUpper();
    const QString newKey = m_screenTitle.trimmed().toUpper();

    // Remember the geometry of the page being left.
    if (!oldKey.isEmpty() && !full && oldKey != newKey)
        m_geometryByPageTitle.insert(oldKey, QRect(pos(), size()));

    // A saved geometry for the new page, when it is usable.
    bool haveSaved = false;
    QRect savedGeometry;
    if (!full && !newKey.isEmpty()) {
        const auto it = m_geometryByPageTitle.constFind(newKey);
        if (it != m_geometryByPageTitle.constEnd() && it.value().isValid()) {
            savedGeometry = it.value();
            haveSaved = true;
        }
    }

    // Title.
    if (oldKey != newKey)
        setWindowTitle(m_screenTitle.trimmed());

    // Minimum size asked by the page, else the current size.
    qCDebug(qxCategory).noquote() << "refreshUi. "
                                  << "Height: " << m_minimumScreenHeight << "Width: " << m_minimumScreenWidth;
    const int minWidth = m_minimumScreenWidth >= 1 ? m_minimumScreenWidth : width();
    const int minHeight = m_minimumScreenHeight >= 1 ? m_minimumScreenHeight : height();
    const QSize minSize(minWidth, minHeight);

    // Fit the candidate to its screen.
    QRect candidate(haveSaved ? savedGeometry.topLeft() : frameGeometry().topLeft(), minSize);
    const bool adjusted = clsWindowPlacementValidator::adjustHeight(candidate);

    if (adjusted) {
        // The screen forced a change.
        qCDebug(qxCategory) << "refreshUi"
                            << "resize to" << minWidth << "," << minHeight << "triggered move" << candidate;
        setMinimumSize(candidate.size());
        if (!full) {
            if (haveSaved) {
                qCDebug(qxCategory) << "resize(savedGeometry.size())=" << savedGeometry.size();
                resize(savedGeometry.size());
                move(candidate.topLeft());
            } else {
                qCDebug(qxCategory) << "setGeometry(newGeometry) " << candidate;
                setGeometry(candidate);
            }
        }
        m_windowPositionSet = false;
        return;
    }

    // It fits as asked.
    setMinimumSize(minSize);
    if (full)
        return;
    const QSize target = haveSaved ? savedGeometry.size() : minSize;
    if (target == size())
        return;
    if (haveSaved) {
        qCDebug(qxCategory) << "resize(newScreenWidth, newScreenHeight)=" << target;
        resize(target);
        move(savedGeometry.topLeft());
        return;
    }
    // Read before resizing: the resize itself counts as a placement by the program.
    const bool positionSetBefore = m_windowPositionSet;
    qCDebug(qxCategory) << "resize(minSize)=" << minSize;
    resize(minSize);
    if (!positionSetBefore) {
        qCDebug(qxCategory) << "Recentering";
        moveToCenter();
    }
}
