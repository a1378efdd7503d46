// Login token store and user identity: the one place that hands the REST core
// its login token, and the reaction to the user id it reports.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsAccessTokenOwnerLookup.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "config/clsSettings.h"
#include "featureflags/ReadFeatureFlags.h"
#include "implementations/Controller.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/clsWebLoginAccessToken.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Signed-in states of the REST core's login-token machine.
bool mainWindowLoginIsSignedInState(int state)
{
    return state >= clsVellConnectionManager::STATE_AUTOLOGIN_REPLY_RECEIVED && state <= 999;
}

} // namespace

void MainWindow::setLoginToken(const QString &loginToken)
{
    // Token values never reach the log.
    qCDebug(qxCategory) << "setLoginToken";
    // A sign-in during the class is kept, even for its instructor, only once
    // the cloud has said whose it is.
    if (!loginToken.isEmpty() && pageSignInHeldFromClass()) {
        checkPageSignInForClass(loginToken);
        return;
    }
    applyLoginToken(loginToken);
}

void MainWindow::applyLoginToken(const QString &loginToken)
{
    if (loginToken == m_loginToken) {
        qCDebug(qxCategory) << "Ignoring unchanged login token";
        return;
    }

    const bool replacing = !m_loginToken.isEmpty();
    m_loginToken = loginToken;
    m_loginTokenTime = QDateTime::currentMSecsSinceEpoch();
    // A class end waits for this sign-in: its next try carries the page's
    // new token.
    if (m_classEndAwaitsSignIn && !loginToken.isEmpty()) {
        awaitPageAccessToken(
            [signedIn = std::exchange(m_classEndAwaitsSignIn, {})](MainWindow *self, const QString &token) {
                if (token.isEmpty())
                    return;
                self->adoptPageAccessToken(token);
                signedIn();
            },
            m_webLoginAccessToken);
    }

    if (replacing && m_connectionManager && mainWindowLoginIsSignedInState(m_connectionManager->state())) {
        // The REST core keeps its sign-in; only the saved access token follows.
        qCDebug(qxCategory) << "Login token changed:";
        if (!m_userId.isEmpty() && m_settings) {
            m_settings->setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, m_userId),
                                 getLoginToken(), true);
        } else {
            qCWarning(qxCategory) << "not saving login token, no userid";
        }
        return;
    }

    qCDebug(qxCategory) << "Got new login token:";
    m_autologinTokenWaitState = 0;
    emit loginTokenChanged(m_loginToken);
}

// The sign-in page is back after a sign-in: the REST core signs out, and the
// signed-out instructor's tokens go with it, so the next sign-in starts the
// REST core again even when the page hands the same login token, and no
// sender (a draining uploader, the live channel) goes on with the old bearer.
// While a class runs its requests (stop, end, results, uploads) still need
// them: only the auto-login token goes now (the next sign-in is the page's
// own, not the ended one's), the rest when the class ends, unless the page
// has signed in again by then.
void MainWindow::signOutOfTheRestCore()
{
    if (!m_connectionManager || !mainWindowLoginIsSignedInState(m_connectionManager->state()))
        return;
    if (classKeepsSignIn()) {
        qCInfo(qxCategory) << "the page signed out during a class: the class keeps its sign-in until it ends";
        m_signOutHeldForClass = true;
        m_autologinToken.clear();
        return;
    }
    signOutNow();
}

void MainWindow::signOutNow()
{
    m_signOutHeldForClass = false;
    qCDebug(qxCategory) << "onUrlChanged"
                        << "logging out of API";
    if (m_connectionManager)
        m_connectionManager->resetAuthStateToLoggedOut();
    m_loginToken.clear();
    m_autologinToken.clear();
    m_webLoginAccessToken.clear();
    m_startCourseAccessToken.clear();
    clsWebLoginAccessToken::clear();
    // The clicker uploaders send nothing until a sign-in names whose the
    // next token is.
    if (m_baseController)
        m_baseController->updateAccessToken(QString());
}

bool MainWindow::classKeepsSignIn() const
{
    for (IToolbarEventSink *sink : {m_mainToolbar, m_eventToolbar}) {
        if (sink && !sink->meetingId().isEmpty())
            return true;
    }
    return false;
}

void MainWindow::showForSignInDuringClass()
{
    qCInfo(qxCategory) << "showForSignInDuringClass";
    m_shownForSignInDuringClass = true;
    show();
    raise();
    activateWindow();
    // The page may hold a sign-in already (the class's own token, which
    // the cloud may take again): the class goes on with it once the cloud
    // takes it; else with the sign-in the page asks for.
    askAboutThePagesSignIn();
}

// The cloud refused the class's token: it may take it again (a refusal for
// a moment), so the token is asked about now and then while the class sends
// it and the refusal stands; once the cloud names the class's instructor,
// what waited for a sign-in goes on with it.
void MainWindow::watchRefusedClassToken(const QString &token)
{
    if (token.isEmpty() || token == m_watchedRefusedClassToken)
        return;
    m_watchedRefusedClassToken = token;
    askAgainAboutRefusedClassToken(++m_refusedClassTokenWatches, token, 0);
}

void MainWindow::askAgainAboutRefusedClassToken(quint64 watch, const QString &token, int tries)
{
    const int waitMs = int(std::min<qint64>(qint64(REFUSED_CLASS_TOKEN_RECHECK_MS) << std::min(tries, 16),
                                            REFUSED_CLASS_TOKEN_RECHECK_MAX_MS));
    QPointer<MainWindow> window(this);
    QTimer::singleShot(waitMs, this, [window, watch, token, tries] {
        if (!window || window->m_destroying || !window->refusedClassTokenWatched(watch, token))
            return;
        if (!window->m_refusedClassTokenLookup)
            window->m_refusedClassTokenLookup = new clsAccessTokenOwnerLookup(window);
        window->m_refusedClassTokenLookup->lookUp(
            token, [window, watch, token, tries](const QString &owner, clsAccessTokenOwnerLookup::Answer answer) {
                if (!window || window->m_destroying || !window->refusedClassTokenWatched(watch, token))
                    return;
                if (answer == clsAccessTokenOwnerLookup::Answer::Named) {
                    if (!window->m_userId.isEmpty() && clsAccessTokenOwnerLookup::sameUser(owner, window->m_userId))
                        window->takeClassTokenAgain(token);
                    else
                        window->m_watchedRefusedClassToken.clear();
                    return;
                }
                window->askAgainAboutRefusedClassToken(watch, token, tries + 1);
            });
    });
}

bool MainWindow::refusedClassTokenWatched(quint64 watch, const QString &token)
{
    if (watch != m_refusedClassTokenWatches)
        return false;
    if (classKeepsSignIn() && token == m_webLoginAccessToken && classSignInEnded())
        return true;
    m_watchedRefusedClassToken.clear();
    return false;
}

void MainWindow::takeClassTokenAgain(const QString &token)
{
    qCInfo(qxCategory) << "the cloud takes the class's token again: what waited for a sign-in goes on";
    m_watchedRefusedClassToken.clear();
    IMainToolbarWindow *toolbar = getToolbar();
    if (clsVellCourseSession *session = toolbar ? toolbar->courseSession() : nullptr)
        session->reportTakenForToken(token);
    // The clicker uploaders send it again.
    adoptPageAccessToken(token);
    // The page shown for a sign-in, holding this very token, goes too.
    if (!m_shownForSignInDuringClass)
        return;
    readWebApplicationPageToken([token](MainWindow *self, const QString &read, bool) {
        if (read == token && self->m_webLoginAccessToken == token)
            self->showClassAfterSignIn();
    });
}

// The page's token of the new sign-in is asked for whose it is: the class's
// requests and uploaders, and the sign-in kept for its instructor, take it
// only when the cloud names the class's instructor. Until the new sign-in
// stores its token the page may still hold the one the class ran with
// (which the cloud refuses now) or another instructor's. An empty login
// token checks the page's access token alone.
void MainWindow::checkPageSignInForClass(const QString &loginToken)
{
    qCInfo(qxCategory) << "the page signed in during the class: asking whose the sign-in is";
    const quint64 check = ++m_classSignInChecks;
    m_pendingClassLoginToken = loginToken;
    awaitPageAccessToken(
        [check](MainWindow *self, const QString &token) {
            if (check != self->m_classSignInChecks)
                return;
            if (token.isEmpty()) {
                self->decidePageSignInForClass(token, QString());
                return;
            }
            self->askWhoseClassSignIn(check, token, 0);
        },
        m_webLoginAccessToken);
}

// A look-up the cloud does not answer (a failure, an odd answer, none in
// time) is asked again while the class holds its sign-in: the class's
// instructor is not kept out by one bad answer. A refused token is final.
void MainWindow::askWhoseClassSignIn(quint64 check, const QString &accessToken, int retries)
{
    // The class ended meanwhile (during a back-off, a wait for the page's
    // token): nobody is asked whose its sign-in is.
    if (!classKeepsSignIn()) {
        decidePageSignInForClass(accessToken, QString());
        return;
    }
    QPointer<MainWindow> window(this);
    tokenOwnerLookup()->lookUp(accessToken, [window, check, accessToken,
                                             retries](const QString &owner, clsAccessTokenOwnerLookup::Answer answer) {
        if (!window || window->m_destroying || check != window->m_classSignInChecks)
            return;
        // The class's own token, refused still: nothing is in doubt but the
        // sign-in the class waits for, which the page asks of its instructor.
        if (answer == clsAccessTokenOwnerLookup::Answer::TokenRefused && accessToken == window->m_webLoginAccessToken
            && window->classKeepsSignIn()) {
            qCInfo(qxCategory) << "the cloud still refuses the page's sign-in: the class waits for the next one";
            window->m_pendingClassLoginToken.clear();
            // For the class the page is signed out until its instructor is back.
            window->m_signOutHeldForClass = true;
            // Asked for from the notice's Sign In: the page is to offer one.
            if (window->m_shownForSignInDuringClass)
                window->reloadPageForSignIn();
            return;
        }
        if (answer != clsAccessTokenOwnerLookup::Answer::NoAnswer || !window->classKeepsSignIn()) {
            window->decidePageSignInForClass(accessToken, owner);
            return;
        }
        // For the class the page is signed out until the cloud has answered.
        window->m_signOutHeldForClass = true;
        const int waitMs = int(std::min<qint64>(qint64(window->m_classSignInCheckRetryMs) << std::min(retries, 16),
                                                window->m_classSignInCheckRetryMaxMs));
        qCInfo(qxCategory) << "whose the page's sign-in is is not answered yet: asking again in" << waitMs << "ms";
        if (retries == 0)
            window->tellClassSignIn(ClassSignInNotice::BeingChecked);
        QTimer::singleShot(waitMs, window, [window, check, accessToken, retries] {
            if (window && !window->m_destroying && check == window->m_classSignInChecks)
                window->askWhoseClassSignIn(check, accessToken, retries + 1);
        });
    });
}

void MainWindow::decidePageSignInForClass(const QString &accessToken, const QString &owner)
{
    if (!classKeepsSignIn()) {
        // The class ended meanwhile: the sign-in is the page's, as any other.
        qCInfo(qxCategory) << "the class ended before its sign-in was checked";
        if (!m_pendingClassLoginToken.isEmpty())
            applyLoginToken(std::exchange(m_pendingClassLoginToken, QString()));
        return;
    }
    const bool known = !owner.isEmpty() && !m_userId.isEmpty();
    if (!known || !clsAccessTokenOwnerLookup::sameUser(owner, m_userId)) {
        if (!known) {
            qCWarning(qxCategory) << "whose the page's sign-in is is not known: the class keeps holding its sign-in";
        } else {
            qCWarning(qxCategory) << "the page signed in as another instructor during the class: nothing of the "
                                     "class goes under that sign-in";
            m_otherInstructorPageTokens.insert(accessToken);
        }
        m_pendingClassLoginToken.clear();
        // For the class the page is signed out until its instructor is back.
        m_signOutHeldForClass = true;
        tellClassSignIn(known ? ClassSignInNotice::OtherInstructor : ClassSignInNotice::OwnerUnknown);
        return;
    }
    const QString loginToken = std::exchange(m_pendingClassLoginToken, QString());
    takePageSignInForClass(accessToken);
    if (loginToken.isEmpty())
        return;
    applyLoginToken(loginToken);
    synchronizeRememberme();
}

void MainWindow::takePageSignInForClass(const QString &accessToken)
{
    qCInfo(qxCategory) << "the page signed in again during the class: its access token goes to the class";
    m_signOutHeldForClass = false;
    if (m_classSignInNotice)
        m_classSignInNotice->hide();
    adoptPageAccessToken(accessToken);
    // The cloud answered the look-up for this token: what the class held
    // for the sign-in goes again, though the token is the one it had.
    IMainToolbarWindow *toolbar = getToolbar();
    if (clsVellCourseSession *session = toolbar ? toolbar->courseSession() : nullptr)
        session->reportTakenForToken(accessToken);
    showClassAfterSignIn();
}

bool MainWindow::pageTokenWaitsForClassSignIn(const QString &token) const
{
    if (token.isEmpty() || token == m_webLoginAccessToken || !pageSignInHeldFromClass())
        return false;
    qCInfo(qxCategory) << "the page's access token waits until the class's instructor signs in again";
    return true;
}

// The notice says whose class it is and how it goes on; the class's
// requests and its clicker votes wait for its instructor's sign-in. An event
// course runs an event, not a class: the notice names which.
void MainWindow::tellClassSignIn(ClassSignInNotice notice)
{
    struct Wording
    {
        const char *instructor, *goOn, *otherContext, *unknownContext, *checkingContext, *checkingDetails, *back,
            *backTip;
    };
    static const Wording kClass = {
        QT_TR_NOOP("the class's instructor"),
        QT_TR_NOOP("Sign in as %1 to go on with the class. Its clicker votes wait until then."),
        QT_TR_NOOP("This class belongs to another instructor."),
        QT_TR_NOOP("The sign-in could not be checked for this class."),
        QT_TR_NOOP("Your sign-in is being checked for this class."),
        QT_TR_NOOP("The class goes on as soon as the sign-in is confirmed. Its clicker votes wait until then."),
        QT_TR_NOOP("Back to Class"),
        QT_TR_NOOP("Show the class's toolbar")};
    static const Wording kEvent = {
        QT_TR_NOOP("the event's instructor"),
        QT_TR_NOOP("Sign in as %1 to go on with the event. Its clicker votes wait until then."),
        QT_TR_NOOP("This event belongs to another instructor."),
        QT_TR_NOOP("The sign-in could not be checked for this event."),
        QT_TR_NOOP("Your sign-in is being checked for this event."),
        QT_TR_NOOP("The event goes on as soon as the sign-in is confirmed. Its clicker votes wait until then."),
        QT_TR_NOOP("Back to Event"),
        QT_TR_NOOP("Show the event's toolbar")};
    const Wording &wording = clsVellClassInfo::isCourseTypeEventStatic ? kEvent : kClass;
    const RolloutUser &user = m_readFeatureFlags ? m_readFeatureFlags->rolloutUser() : RolloutUser();
    const QString instructor = user.userId == m_userId && !user.email.isEmpty() ? user.email : tr(wording.instructor);
    QString title;
    QString context;
    QString details = tr(wording.goOn).arg(instructor);
    switch (notice) {
    case ClassSignInNotice::OtherInstructor:
        title = tr("Another instructor");
        context = tr(wording.otherContext);
        break;
    case ClassSignInNotice::OwnerUnknown:
        title = tr("Sign-in not confirmed");
        context = tr(wording.unknownContext);
        break;
    case ClassSignInNotice::BeingChecked:
        title = tr("Checking your sign-in");
        context = tr(wording.checkingContext);
        details = tr(wording.checkingDetails);
        break;
    }
    qCInfo(qxCategory).noquote() << "telling the instructor:" << context;
    if (!m_classSignInNotice) {
        auto *dialog = new dlgErrorRetryOnTop(this);
        dialog->setCancelBtn(tr("Close"), tr("Stay on the sign-in page"));
        connect(dialog, &clsRetryDialogForm::on_clickedRetry, this, [this] {
            m_shownForSignInDuringClass = false;
            giveTheClassItsToolbarBack();
        });
        m_classSignInNotice = dialog;
    }
    m_classSignInNotice->setRetryBtn(tr(wording.back), tr(wording.backTip));
    m_classSignInNotice->setTitle(title);
    m_classSignInNotice->setContext(context);
    m_classSignInNotice->setDetails(details);
    m_classSignInNotice->show();
    m_classSignInNotice->raise();
}

void MainWindow::setClassSignInCheckRetryMs(int firstMs, int longestMs)
{
    m_classSignInCheckRetryMs = std::max(1, firstMs);
    m_classSignInCheckRetryMaxMs = std::max(m_classSignInCheckRetryMs, longestMs);
}

void MainWindow::setClassSignInCheckTimeoutMs(int ms)
{
    m_classSignInCheckTimeoutMs = ms;
    if (m_tokenOwnerLookup && ms > 0)
        m_tokenOwnerLookup->setTimeoutMs(ms);
}

bool MainWindow::courseIsPickedDuringClass(const QString &courseId)
{
    if (m_courseOfRunningClass.isEmpty() || !classKeepsSignIn())
        return false;
    if (courseId == m_courseOfRunningClass) {
        qCInfo(qxCategory).noquote() << "the running class's course was picked: back to its toolbar";
        returnToRunningClass();
    } else {
        qCInfo(qxCategory).noquote() << "another course was picked while a class runs: asking to end the class first";
        tellEndTheRunningClassFirst();
    }
    return true;
}

// Back to the running class from the page. A page that shows its course
// list holds a sign-in: when the class's own has ended and the page holds
// a token the class does not have, that token is checked as a sign-in.
void MainWindow::returnToRunningClass()
{
    const bool signInHeld = pageSignInHeldFromClass();
    m_shownForSignInDuringClass = false;
    if (m_endClassFirstNotice)
        m_endClassFirstNotice->hide();
    giveTheClassItsToolbarBack();
    if (signInHeld)
        askAboutThePagesSignIn();
}

void MainWindow::askAboutThePagesSignIn()
{
    readWebApplicationPageToken([](MainWindow *self, const QString &token, bool) {
        if (token.isEmpty() || self->m_otherInstructorPageTokens.contains(token) || !self->classKeepsSignIn())
            return;
        // The class runs with it and the cloud takes it: nothing to ask.
        if (token == self->m_webLoginAccessToken && !self->classSignInEnded())
            return;
        // The class's own token, which the cloud refused, is asked about
        // too, since the cloud may take it again.
        qCInfo(qxCategory) << "the page holds a sign-in the class does not have: asking whose it is";
        self->m_pendingClassLoginToken.clear();
        self->askWhoseClassSignIn(++self->m_classSignInChecks, token, 0);
    });
}

bool MainWindow::classSignInEnded()
{
    IMainToolbarWindow *toolbar = getToolbar();
    const clsVellCourseSession *session = toolbar ? toolbar->courseSession() : nullptr;
    return session && session->signInEndedToldForCurrentToken();
}

void MainWindow::tellEndTheRunningClassFirst()
{
    // An event course runs an event, not a class: the notice names which.
    struct Wording
    {
        const char *title, *context, *details, *back, *backTip;
    };
    static const Wording kClass = {QT_TR_NOOP("A class is running"),
                                   QT_TR_NOOP("The class of another course is still running."),
                                   QT_TR_NOOP("End that class from its toolbar before you start another course."),
                                   QT_TR_NOOP("Back to Class"), QT_TR_NOOP("Show the running class's toolbar")};
    static const Wording kEvent = {QT_TR_NOOP("An event is running"),
                                   QT_TR_NOOP("The event of another course is still running."),
                                   QT_TR_NOOP("End that event from its toolbar before you start another course."),
                                   QT_TR_NOOP("Back to Event"), QT_TR_NOOP("Show the running event's toolbar")};
    if (!m_endClassFirstNotice) {
        auto *dialog = new dlgErrorRetryOnTop(this);
        dialog->setCancelBtn(tr("Close"), tr("Stay on the course list"));
        connect(dialog, &clsRetryDialogForm::on_clickedRetry, this, &MainWindow::returnToRunningClass);
        m_endClassFirstNotice = dialog;
    }
    const Wording &wording = clsVellClassInfo::isCourseTypeEventStatic ? kEvent : kClass;
    m_endClassFirstNotice->setTitle(tr(wording.title));
    m_endClassFirstNotice->setContext(tr(wording.context));
    m_endClassFirstNotice->setDetails(tr(wording.details));
    m_endClassFirstNotice->setRetryBtn(tr(wording.back), tr(wording.backTip));
    m_endClassFirstNotice->show();
    m_endClassFirstNotice->raise();
}

void MainWindow::signInForClassEnd(std::function<void()> signedIn)
{
    m_classEndAwaitsSignIn = std::move(signedIn);
    reloadPageForSignIn();
}

bool MainWindow::tellSignInEnded(const char *requestName)
{
    IMainToolbarWindow *toolbar = classKeepsSignIn() ? getToolbar() : nullptr;
    if (clsVellCourseSession *session = toolbar ? toolbar->courseSession() : nullptr) {
        session->reportSignInEnded(requestName);
        return true;
    }
    tellSignInEndedOutsideClass();
    return true;
}

void MainWindow::tellSignInEndedOutsideClass()
{
    qCInfo(qxCategory) << "telling the instructor: the sign-in ended before the course started";
    if (!m_signInEndedNotice) {
        auto *dialog = new dlgErrorRetryOnTop(this);
        dialog->setTitle(tr("Signed out"));
        dialog->setContext(tr("Your sign-in has ended."));
        dialog->setDetails(tr("Sign in again, then pick the course once more."));
        dialog->setRetryBtn(tr("Sign In"), tr("Show the sign-in page"));
        dialog->setCancelBtn(tr("Later"), tr("Stay on the course list"));
        connect(dialog, &clsRetryDialogForm::on_clickedRetry, this, &MainWindow::reloadPageForSignIn);
        m_signInEndedNotice = dialog;
    }
    m_signInEndedNotice->show();
    m_signInEndedNotice->raise();
}

clsAccessTokenOwnerLookup *MainWindow::tokenOwnerLookup()
{
    if (!m_tokenOwnerLookup) {
        m_tokenOwnerLookup = new clsAccessTokenOwnerLookup(this);
        if (m_classSignInCheckTimeoutMs > 0)
            m_tokenOwnerLookup->setTimeoutMs(m_classSignInCheckTimeoutMs);
    }
    return m_tokenOwnerLookup;
}

// The window was shown for the sign-in: once the class has the new token it
// goes again and the class's toolbar comes back on top.
void MainWindow::showClassAfterSignIn()
{
    if (!m_shownForSignInDuringClass)
        return;
    m_shownForSignInDuringClass = false;
    giveTheClassItsToolbarBack();
}

void MainWindow::giveTheClassItsToolbarBack()
{
    if (!classKeepsSignIn())
        return;
    // Back to the class's menu, as at its start: the page's next title must
    // not show the window again over the toolbar.
    switchMenu(MENU_COURSES, MENU_SESSION);
    hide();
    for (IToolbarEventSink *sink : {m_mainToolbar, m_eventToolbar}) {
        if (sink && !sink->meetingId().isEmpty())
            sink->showAndRaise();
    }
}

QString MainWindow::getLoginToken() const
{
    if (!m_autologinToken.isEmpty() && m_autologinTokenTime > m_loginTokenTime)
        return m_autologinToken;
    return m_loginToken;
}

QString MainWindow::getPreferredLoginToken() const
{
    return m_autologinToken.isEmpty() ? m_loginToken : m_autologinToken;
}

void MainWindow::onReceivedUserId(QString userId)
{
    if (m_settings)
        m_settings->setValue(clsSettings::ACCOUNT_USER_LOGIN_USERID, userId);
    if (userId == m_userId)
        return;

    qCDebug(qxCategory) << "onReceivedUserId" << userId;
    const QString previousUserId = m_userId;
    m_userId = userId;

    if (m_connectionManager && mainWindowLoginIsSignedInState(m_connectionManager->state())
        && !previousUserId.isEmpty()) {
        // Another user signed in while the REST core still holds the first one.
        qCWarning(qxCategory) << "onReceivedUserId" << userId << "logout from" << previousUserId;
        m_connectionManager->resetAuthStateToLoggedOut();
    }

    if (m_mainToolbar)
        mainToolbar()->onSetUserId(userId);
    if (m_eventToolbar)
        eventToolbar()->onSetUserId(userId);
    if (m_reactionsWindow)
        m_reactionsWindow->onSetUserId(userId);

    if (!m_loginToken.isEmpty() && !m_rememberMe.isEmpty()) {
        qCDebug(qxCategory) << "saving token"
                            << "remember me"
                            << "for" << userId;
        synchronizeRememberme();
    } else {
        qCDebug(qxCategory) << "one or more missing:"
                            << "token" << !m_loginToken.isEmpty() << "remember me" << !m_rememberMe.isEmpty();
    }
}

void MainWindow::setupAutologinTokenRequest()
{
    if (m_connectionManager) {
        m_connectionManager->setPostAuthAsyncRequest(
            clsVellConnectionManager::StdznVellAPIUrl(clsVellConnectionManager::ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST,
                                                      false, false),
            QStringLiteral("POST"));
    }
    if (m_autologinTokenWaitState != 0) {
        qCDebug(qxCategory) << "setupAutologinTokenRequest"
                            << "resetting autologin token wait state from" << m_autologinTokenWaitState;
        m_autologinTokenWaitState = 0;
    } else {
        qCDebug(qxCategory) << "setupAutologinTokenRequest"
                            << "autologin token wait state already 0";
    }
}
