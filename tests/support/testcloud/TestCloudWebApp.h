#pragma once
// A stand-in of the instructor web application, served at "/": a sign-in
// page, the course list and the course pick. It is one page whose screens are
// routes in the address fragment, and it talks to the desktop only through
// its own address: it reports its title and minimum size ("qt.ui.title",
// "qt.ui.width", "qt.ui.height"), the login token after a sign-in
// ("qt.app.action.login.token", "qt.app.action.login.rememberme") and the
// course picked ("qt.app.session.courseid"); once per page session, when the
// desktop reports a connected base ("qt.app.base.connected" 1), the course list
// asks for a check of the demo course's base frequencies ("qt.app.frequency1",
// "qt.app.frequency2", "qt.app.checkfrequency" 1) and shows the outcome the
// desktop writes back ("qt.app.checkfrequency" 0 or 2); it signs in with the token of
// the launch route "/#/qtlaunch/<token>" and keeps its access token in the
// page's session storage under 'access_token'. The launch route also opens
// the pages the desktop's own windows show: the groups page ("state"
// "startGroup", signed in, listing the course's groups, with a field that
// adds a named group to the page's list, closed with
// "qt.app.group.action" "readyToPollGroupModal" or "closeGroupModal"), an
// event's join page ("state" "eventQrCode", showing "joinCode" and "eventName"
// of the address, closed with "closeGroupModal") and the end-of-event survey
// ("state" "endEventSurvey"). The sign-in screen's Help button (top left)
// goes on to a help screen ("qt.ui.title" "Help") as a new history entry,
// whose Back button (at the same place) goes back in the history.
//
//     testcloud::TestCloud cloud;
//     testcloud::TestCloudWebApp webApp;
//     webApp.install(cloud);
//     ... load cloud.baseUrl() in a web view ...
//
// Routes: the page (GET "/"); the form sign-in (POST, JSON {"email",
// "password", "rememberMe"}, any account of the cloud with DEMO_PASSWORD) answering
// {"loginToken", "accessToken"}, the login token being the one the desktop
// exchanges through the sign-in routes (TestCloudSignIn); the token sign-in of
// the launch route (POST, JSON {"token"}) taking an account's login token, a
// bearer token or an auto-login token this cloud issued, answering
// {"accessToken"}; the course list (GET, the bearer token the page got)
// answering {"instructor", "courses":[{"courseId","name"}]}. An auto-login
// token is traced to its account through the recorded requests that obtained
// one; when several accounts did, or none on record, it is refused.
//
// Copies share one state, and the installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudWebApp
{
public:
    static const char *const PAGE_GET;    // "/"
    static const char *const SIGNIN_POST; // "/webapp/v1/signin"
    static const char *const LAUNCH_POST; // "/webapp/v1/launch"
    static const char *const COURSES_GET; // "/webapp/v1/courses"
    // The page renews its access token every 2 s (POST, JSON {"token"}),
    // answered {"accessToken"}: the same, or its replacement. A sign-in's
    // token reaches the page's session storage only once its first renewal
    // is answered (tried again until then), as a web application that
    // exchanges its sign-in token does: a reader of the storage finds none
    // before.
    static const char *const REFRESH_POST; // "/webapp/v1/refresh"
    // The groups page's groups of a course (GET, the page's bearer token,
    // "?courseId=..."), answered {"groups":[{"name","members":["First Last"]}]}.
    static const char *const GROUPS_GET; // "/webapp/v1/groups"

    static const char *const DEMO_PASSWORD;
    static const char *const DEMO_COURSE_ID;
    static const char *const DEMO_COURSE_NAME; // the name the course service gives every class course
    // The demo event course: the course service reports it as an event.
    static const char *const DEMO_EVENT_ID;
    static const char *const DEMO_EVENT_NAME;

    // Titles the page reports; the desktop compares them.
    static const char *const TITLE_SIGNIN;  // "Quorix Duruv Sign In"
    static const char *const TITLE_COURSES; // "Courses"

    struct Course
    {
        std::string courseId;
        std::string name;
    };

    TestCloudWebApp(); // the demo course and the demo event

    void install(TestCloud &cloud) const;

    // Issues a new access token for the instructor that the page's next
    // renewal of `oldToken` hands it; the old one stays valid until revoked.
    std::string replaceAccessToken(TestCloud &cloud, const std::string &oldToken) const;

    // While held, every renewal is answered 503: a page signed in meanwhile
    // keeps its token out of its session storage until they are let go.
    void holdRenewals(bool held);
    // Each form sign-in hands a new login token of the account (the default),
    // or the account's own one every time, as a cloud may within its validity.
    void setFreshLoginTokens(bool fresh);

    void setCourses(const std::vector<Course> &courses);
    std::vector<Course> courses() const;

    struct Group
    {
        std::string name;
        std::vector<std::string> members; // "First Last"
    };
    // The groups the groups page lists for the course; none unless set.
    void setGroups(const std::string &courseId, const std::vector<Group> &groups);

    // A frame the sign-in screen holds from now on (as a sign-in page may
    // embed another host's content); none unless set, empty removes it.
    void setSignInFrame(const std::string &url);
    // Markup (and its scripts) the sign-in screen holds from now on, after
    // its frame; none unless set.
    void setSignInMarkup(const std::string &markup);

    // The page, with the demo instructor's address filled in, and the
    // sign-in screen's frame and markup when given.
    static std::string page(const std::string &email, const std::string &signInFrame = std::string(),
                            const std::string &signInMarkup = std::string());

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
