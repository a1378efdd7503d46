#include "support/testcloud/TestCloudWebApp.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudSignIn.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace testcloud {

const char *const TestCloudWebApp::PAGE_GET = "/";
const char *const TestCloudWebApp::SIGNIN_POST = "/webapp/v1/signin";
const char *const TestCloudWebApp::LAUNCH_POST = "/webapp/v1/launch";
const char *const TestCloudWebApp::COURSES_GET = "/webapp/v1/courses";
const char *const TestCloudWebApp::REFRESH_POST = "/webapp/v1/refresh";
const char *const TestCloudWebApp::GROUPS_GET = "/webapp/v1/groups";
const char *const TestCloudWebApp::DEMO_PASSWORD = "quorix-demo";
const char *const TestCloudWebApp::DEMO_COURSE_ID = "3f2c9a7e-5b1d-4e8a-9c6f-0a1b2c3d4e5f";
const char *const TestCloudWebApp::DEMO_COURSE_NAME = "Demo course";
const char *const TestCloudWebApp::DEMO_EVENT_ID = "8d41e0b6-27c3-4f95-a1de-6c0b9e3f7a12";
const char *const TestCloudWebApp::DEMO_EVENT_NAME = "Demo event";
const char *const TestCloudWebApp::TITLE_SIGNIN = "Quorix Duruv Sign In";
const char *const TestCloudWebApp::TITLE_COURSES = "Courses";

struct TestCloudWebApp::State
{
    mutable std::mutex mutex;
    std::vector<Course> courses;
    std::map<std::string, std::string> replacements;  // access token -> the one the page is handed instead
    std::map<std::string, std::vector<Group>> groups; // course id -> its groups
    bool refreshesHeld = false;
    bool freshLoginTokens = true;
    std::string signInFrame;
    std::string signInMarkup;
};

namespace {

// The whole application: markup, style and script, nothing fetched from
// elsewhere. "@EMAIL@" is filled in when served.
const char kWebAppPage[] = R"qxpage(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Quorix Duruv</title>
<style>
body { font-family: 'DejaVu Sans', sans-serif; margin: 0; background: #f3f5f8; color: #1d2430; }
main { max-width: 720px; margin: 32px auto; padding: 24px; background: #fff; border-radius: 8px; }
h1 { font-size: 22px; margin-top: 0; }
label { display: block; margin: 12px 0 4px; }
input[type=email], input[type=password] { width: 100%; padding: 8px; box-sizing: border-box; }
button { padding: 8px 16px; margin-top: 16px; cursor: pointer; }
ul { list-style: none; padding: 0; }
li button { width: 100%; text-align: left; margin-top: 8px; }
.note { color: #5a6475; font-size: 13px; }
.error { color: #b00020; min-height: 1.2em; }
.hidden { display: none; }
.group { border: 1px solid #c9d1dc; border-radius: 6px; padding: 8px 12px; margin-top: 8px; }
.group h2 { font-size: 17px; margin: 0 0 4px; }
.group li { margin: 2px 0; }
#screen-groups .error:empty { display: none; }
#group-add-form { margin-top: 16px; }
#group-add-form button { margin-top: 0; }
#signout { position: absolute; top: 8px; right: 8px; margin: 0; }
#signin-help, #help-back { position: absolute; top: 2px; left: 8px; margin: 0; padding: 4px 10px; }
#signin-frame { width: 1px; height: 1px; border: 0; }
#join-code { font-family: 'DejaVu Sans', sans-serif; font-weight: bold; font-size: 56px;
             margin: 8px 0; }
</style>
</head>
<body>
<main>
<section id="screen-busy"><p>Signing in&hellip;</p></section>
<section id="screen-signin" class="hidden">
  <h1>Sign in to Quorix Duruv</h1>
  <form id="signin-form">
    <label for="email">Email</label>
    <input id="email" type="email" value="@EMAIL@" autocomplete="username">
    <label for="password">Password</label>
    <input id="password" type="password" autocomplete="current-password">
    <label><input id="remember" type="checkbox"> Remember me</label>
    <button id="signin" type="submit">Sign In</button>
  </form>
  <p id="signin-error" class="error"></p>
  <p class="note">Test cloud demo instructor: @EMAIL@, password quorix-demo</p>
  <button id="signin-help" type="button">Help</button>
  @FRAME@
</section>
<section id="screen-help" class="hidden">
  <h1>Help</h1>
  <p class="note">Sign in with the address and the password of your Quorix account.</p>
  <button id="help-back" type="button">Back</button>
</section>
<section id="screen-courses" class="hidden">
  <h1>Courses</h1>
  <p id="instructor" class="note"></p>
  <ul id="course-list"></ul>
  <p id="course-picked" class="note"></p>
  <p id="base-state" class="note"></p>
  <p id="frequency-check" class="note"></p>
  <p id="courses-error" class="error"></p>
  <button id="signout" type="button">Sign Out</button>
</section>
<section id="screen-groups" class="hidden">
  <h1>Groups</h1>
  <div id="group-list"></div>
  <p id="groups-error" class="error"></p>
  <form id="group-add-form">
    <input id="group-name" type="text" placeholder="New group" autocomplete="off">
    <button id="group-add" type="submit">Add Group</button>
  </form>
  <button id="groups-ready" type="button">Ready to Poll</button>
  <button id="groups-close" type="button">Close</button>
</section>
<section id="screen-join" class="hidden">
  <h1 id="join-event"></h1>
  <p class="note">Join code</p>
  <p id="join-code"></p>
  <p class="note">Attendees enter the code in the Quorix app to join.</p>
  <button id="join-close" type="button">Close</button>
</section>
<section id="screen-survey" class="hidden">
  <h1>How did the event go?</h1>
  <button id="survey-skip" type="button">Skip</button>
  <button id="survey-submit" type="button">Submit</button>
</section>
</main>
<script>
(function () {
  'use strict';
  var API = '/webapp/v1';
  var TITLE_SIGNIN = 'Quorix Duruv Sign In';
  var TITLE_COURSES = 'Courses';
  var SIGNIN_SIZE = [480, 560];
  var COURSES_SIZE = [800, 600];
  // What this page writes into its address; everything else came from the desktop.
  var PAGE_ITEMS = ['qt.ui.title', 'qt.ui.width', 'qt.ui.height', 'qt.app.action.login.token',
                    'qt.app.action.login.rememberme', 'qt.app.session.courseid', 'state',
                    'qt.app.frequency1', 'qt.app.frequency2', 'qt.app.checkfrequency'];
  // The demo course's base frequencies, checked once per page session when a
  // base is connected.
  var FREQUENCIES = ['A', 'A'];

  // A sign-in's token becomes the page's access token (in the session
  // storage, where the desktop reads it) only once the cloud has renewed it:
  // until that first renewal answers, the page signs its own calls with it,
  // kept under a key of its own so that a reload goes on waiting.
  var CONFIRM_RETRY_MS = 300;
  function stored(key) {
    try { return window.sessionStorage.getItem(key) || ''; } catch (e) { return ''; }
  }
  function store(key, value) {
    try {
      if (value) window.sessionStorage.setItem(key, value);
      else window.sessionStorage.removeItem(key);
    } catch (e) { }
  }
  function storedToken() { return stored('access_token'); }
  function signedInToken() { return stored('signin_token'); }
  function readToken() {
    return signedInToken() || storedToken();
  }
  function writeToken(token) { store('access_token', token); }
  function clearToken() {
    store('signin_token', '');
    store('access_token', '');
  }
  function adoptToken(token) {
    store('signin_token', token);
    confirmToken(token);
  }
  function confirmToken(token) {
    if (signedInToken() !== token) return;
    var again = function () { setTimeout(function () { confirmToken(token); }, CONFIRM_RETRY_MS); };
    call('POST', '/refresh', { token: token }, '').then(function (reply) {
      if (signedInToken() !== token) return;
      if (reply.status === 200 && reply.body && reply.body.accessToken) {
        writeToken(reply.body.accessToken);
        store('signin_token', '');
      } else if (reply.status !== 401) {
        again();
      }
    }, again);
  }

  function frequencyCheckAsked() {
    try { return window.sessionStorage.getItem('frequency_check') === 'asked'; } catch (e) { return true; }
  }
  function markFrequencyCheckAsked() {
    try { window.sessionStorage.setItem('frequency_check', 'asked'); } catch (e) { }
  }

  function decode(text) {
    try { return decodeURIComponent(text.replace(/\+/g, ' ')); } catch (e) { return text; }
  }
  // "#<route>?<name>=<value>&..." of the current address.
  function current() {
    var fragment = window.location.hash.replace(/^#/, '');
    var mark = fragment.indexOf('?');
    var route = mark < 0 ? fragment : fragment.slice(0, mark);
    var query = mark < 0 ? '' : fragment.slice(mark + 1);
    var items = [];
    query.split('&').forEach(function (pair) {
      if (!pair) return;
      var eq = pair.indexOf('=');
      items.push(eq < 0 ? [decode(pair), ''] : [decode(pair.slice(0, eq)), decode(pair.slice(eq + 1))]);
    });
    return { route: route, items: items };
  }
  function itemValue(items, name) {
    for (var i = 0; i < items.length; ++i) {
      if (items[i][0].trim().toLowerCase() === name.toLowerCase()) return items[i][1];
    }
    return null;
  }
  // What the desktop last wrote of an item, kept for the page session: an
  // address loaded anew (after a sign-out or another page) no longer holds it.
  function remembered(items, name) {
    var value = itemValue(items, name);
    try {
      if (value !== null) window.sessionStorage.setItem('desktop:' + name, value);
      else value = window.sessionStorage.getItem('desktop:' + name);
    } catch (e) { }
    return value;
  }
  function desktopItems(items) {
    return items.filter(function (item) {
      return PAGE_ITEMS.indexOf(item[0].trim().toLowerCase()) < 0;
    });
  }
  function screenItems(title, size) {
    return [['qt.ui.title', title], ['qt.ui.width', String(size[0])], ['qt.ui.height', String(size[1])]];
  }
  function addressOf(route, items) {
    var query = items.map(function (item) {
      return encodeURIComponent(item[0]) + '=' + encodeURIComponent(item[1]);
    }).join('&');
    return '#' + route + (query ? '?' + query : '');
  }
  // Same-document navigation: the desktop sees every change of the address.
  function go(route, items) {
    var target = addressOf(route, items);
    if (window.location.hash === target) {
      render();
      return;
    }
    window.location.replace(target);
  }

  function show(name) {
    ['busy', 'signin', 'help', 'courses', 'groups', 'join', 'survey'].forEach(function (screen) {
      document.getElementById('screen-' + screen).classList.toggle('hidden', screen !== name);
    });
  }
  function call(method, path, body, token) {
    var headers = { 'Accept': 'application/json' };
    if (body !== null) headers['Content-Type'] = 'application/json';
    if (token) headers['Authorization'] = 'Bearer ' + token;
    return fetch(API + path, { method: method, headers: headers, cache: 'no-store',
                               body: body === null ? undefined : JSON.stringify(body) })
      .then(function (reply) {
        return reply.text().then(function (text) {
          var doc = null;
          try { doc = text ? JSON.parse(text) : null; } catch (e) { doc = null; }
          return { status: reply.status, body: doc };
        });
      });
  }

  function showSignIn(state) {
    show('signin');
    document.title = TITLE_SIGNIN;
    if (itemValue(state.items, 'qt.ui.title') !== TITLE_SIGNIN)
      go('/signin', screenItems(TITLE_SIGNIN, SIGNIN_SIZE).concat(desktopItems(state.items)));
  }

  function signIn(event) {
    event.preventDefault();
    var remember = document.getElementById('remember').checked;
    document.getElementById('signin-error').textContent = '';
    call('POST', '/signin', { email: document.getElementById('email').value,
                              password: document.getElementById('password').value,
                              rememberMe: remember }, '')
      .then(function (reply) {
        if (reply.status !== 200 || !reply.body || !reply.body.accessToken) {
          document.getElementById('signin-error').textContent = 'The email or the password is not right.';
          return;
        }
        adoptToken(reply.body.accessToken);
        go('/courses', [['qt.app.action.login.token', reply.body.loginToken],
                        ['qt.app.action.login.rememberme', remember ? 'true' : 'false']]
                       .concat(desktopItems(current().items)));
      }, function () {
        document.getElementById('signin-error').textContent = 'The cloud did not answer.';
      });
  }

  // Signs in with the launch token, then shows the course list, or (with
  // `then`) what the launching window asked for.
  function launch(token, state, then) {
    show('busy');
    call('POST', '/launch', { token: token }, '').then(function (reply) {
      if (reply.status === 200 && reply.body && reply.body.accessToken) {
        adoptToken(reply.body.accessToken);
        if (then) then(state);
        else go('/courses', desktopItems(state.items));
        return;
      }
      clearToken();
      go('/signin', desktopItems(state.items));
    }, function () {
      go('/signin', desktopItems(state.items));
    });
  }

  function listCourses(courses) {
    var list = document.getElementById('course-list');
    list.textContent = '';
    courses.forEach(function (course) {
      var entry = document.createElement('li');
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = course.name;
      button.setAttribute('data-course-id', course.courseId);
      button.addEventListener('click', function () { pick(course); });
      entry.appendChild(button);
      list.appendChild(entry);
    });
  }

  function showCourses(state) {
    var token = readToken();
    if (!token) {
      go('/signin', desktopItems(state.items));
      return;
    }
    call('GET', '/courses', null, token).then(function (reply) {
      var now = current();
      if (now.route !== '/courses') return;
      if (reply.status === 401) {
        clearToken();
        go('/signin', desktopItems(now.items));
        return;
      }
      if (reply.status !== 200 || !reply.body || !Array.isArray(reply.body.courses)) {
        document.getElementById('courses-error').textContent = 'The course list could not be read.';
        return;
      }
      show('courses');
      document.title = TITLE_COURSES;
      // The desktop takes the course id out of the address once it is done
      // with the course (or could not start it): the note goes with it.
      if (itemValue(now.items, 'qt.app.session.courseid') === null && !pickPending)
        document.getElementById('course-picked').textContent = '';
      document.getElementById('instructor').textContent = reply.body.instructor || '';
      var connected = remembered(now.items, 'qt.app.base.connected');
      document.getElementById('base-state').textContent = connected === null ? ''
        : (connected === '1' ? 'Base station connected' : 'No base station connected');
      listCourses(reply.body.courses);
      var outcome = remembered(now.items, 'qt.app.checkfrequency');
      document.getElementById('frequency-check').textContent =
        outcome === '0' ? 'Base frequencies ' + FREQUENCIES.join(' ') + ': free'
        : (outcome === '2' ? 'Base frequencies ' + FREQUENCIES.join(' ') + ': used by another base' : '');
      var items = screenItems(TITLE_COURSES, COURSES_SIZE).concat(desktopItems(now.items));
      var askCheck = connected === '1' && !frequencyCheckAsked();
      if (askCheck) {
        markFrequencyCheckAsked();
        items = items.concat([['qt.app.frequency1', FREQUENCIES[0]], ['qt.app.frequency2', FREQUENCIES[1]],
                              ['qt.app.checkfrequency', '1']]);
      }
      if (askCheck || itemValue(now.items, 'qt.ui.title') !== TITLE_COURSES)
        go('/courses', items);
    }, function () {
      document.getElementById('courses-error').textContent = 'The cloud did not answer.';
    });
  }

  // The desktop starts the course named in the address; picking the same
  // course again must change the address, so an earlier pick goes first.
  // The note stands only while the desktop takes the course up: the course
  // id stays in the address after the class, so the note goes once the page
  // is shown again, which the desktop does when the class has ended. The new
  // pick follows the removal a moment later: two changes in one go can reach
  // the desktop as one, which leaves the address as it was and starts nothing.
  var PICK_AFTER_REMOVAL_MS = 300;
  var pickPending = false;
  function pick(course) {
    document.getElementById('course-picked').textContent = 'Starting ' + course.name + ' in Quorix Duruv';
    var now = current();
    var items = screenItems(TITLE_COURSES, COURSES_SIZE).concat(desktopItems(now.items));
    var picked = items.concat([['qt.app.session.courseid', course.courseId]]);
    if (itemValue(now.items, 'qt.app.session.courseid') === null) {
      go('/courses', picked);
      return;
    }
    pickPending = true;
    window.location.replace(addressOf('/courses', items));
    setTimeout(function () { pickPending = false; go('/courses', picked); }, PICK_AFTER_REMOVAL_MS);
  }

  function addGroupBox(group) {
    var box = document.createElement('div');
    box.className = 'group';
    var name = document.createElement('h2');
    name.textContent = group.name;
    box.appendChild(name);
    var members = document.createElement('ul');
    (group.members || []).forEach(function (member) {
      var entry = document.createElement('li');
      entry.textContent = member;
      members.appendChild(entry);
    });
    box.appendChild(members);
    document.getElementById('group-list').appendChild(box);
  }

  // A group the instructor names on the page, shown at once and kept by the
  // page alone.
  function addNamedGroup(event) {
    event.preventDefault();
    var field = document.getElementById('group-name');
    var name = field.value.trim();
    if (!name) return;
    document.getElementById('groups-error').textContent = '';
    addGroupBox({ name: name, members: [] });
    field.value = '';
  }

  function showGroups(state) {
    var courseId = itemValue(state.items, 'courseId') || '';
    call('GET', '/groups?courseId=' + encodeURIComponent(courseId), null, readToken()).then(function (reply) {
      show('groups');
      document.title = 'Groups';
      var list = document.getElementById('group-list');
      list.textContent = '';
      var groups = reply.status === 200 && reply.body && Array.isArray(reply.body.groups) ? reply.body.groups : [];
      if (reply.status !== 200)
        document.getElementById('groups-error').textContent = 'The groups could not be read.';
      else if (!groups.length)
        document.getElementById('groups-error').textContent = 'This course has no groups yet.';
      groups.forEach(addGroupBox);
    }, function () {
      show('groups');
      document.getElementById('groups-error').textContent = 'The cloud did not answer.';
    });
  }

  function showJoin(state) {
    show('join');
    document.title = 'Join';
    document.getElementById('join-event').textContent = itemValue(state.items, 'eventName') || '';
    document.getElementById('join-code').textContent = itemValue(state.items, 'joinCode') || '';
  }

  function render() {
    var state = current();
    var launchState = state.route.indexOf('/qtlaunch/') === 0 ? itemValue(state.items, 'state') : null;
    if (launchState === 'startGroup') {
      launch(decode(state.route.slice('/qtlaunch/'.length)), state, showGroups);
    } else if (launchState === 'eventQrCode') {
      showJoin(state);
    } else if (state.route.indexOf('/qtlaunch/') === 0 && launchState === 'endEventSurvey') {
      // The end-of-event survey the desktop opens in a modal of its own:
      // either button tells the modal to close.
      show('survey');
    } else if (state.route.indexOf('/qtlaunch/') === 0) {
      launch(decode(state.route.slice('/qtlaunch/'.length)), state);
    } else if (state.route === '/courses') {
      showCourses(state);
    } else if (state.route === '/signin') {
      showSignIn(state);
    } else if (state.route === '/help') {
      show('help');
      document.title = 'Help';
    } else {
      go(readToken() ? '/courses' : '/signin', desktopItems(state.items));
    }
  }

  // The web application renews its access token now and then, as a real one
  // does; the cloud hands a new one when it has replaced the old.
  var REFRESH_MS = 2000;
  function refreshToken() {
    var token = storedToken();
    if (!token || signedInToken()) return;
    call('POST', '/refresh', { token: token }, '').then(function (reply) {
      if (reply.status === 200 && reply.body && reply.body.accessToken && readToken() === token)
        writeToken(reply.body.accessToken);
    }, function () { });
  }
  window.setInterval(refreshToken, REFRESH_MS);

  document.getElementById('signin-form').addEventListener('submit', signIn);
  // Help is a page of its own in the history: Back returns to the sign-in.
  document.getElementById('signin-help').addEventListener('click', function () {
    history.pushState(null, '', addressOf('/help', screenItems('Help', SIGNIN_SIZE)));
    render();
  });
  document.getElementById('help-back').addEventListener('click', function () { history.back(); });
  document.getElementById('group-add-form').addEventListener('submit', addNamedGroup);
  // The groups and join windows close on the page's word.
  [['groups-ready', 'readyToPollGroupModal'], ['groups-close', 'closeGroupModal'],
   ['join-close', 'closeGroupModal']].forEach(function (button) {
    document.getElementById(button[0]).addEventListener('click', function () {
      go(current().route, current().items.concat([['qt.app.group.action', button[1]]]));
    });
  });
  ['survey-skip', 'survey-submit'].forEach(function (id) {
    document.getElementById(id).addEventListener('click', function () {
      go('/survey', [['qt.app.event.action', 'closeSurveyModal']]);
    });
  });
  document.getElementById('signout').addEventListener('click', function () {
    clearToken();
    document.getElementById('password').value = '';
    go('/signin', desktopItems(current().items));
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible')
      document.getElementById('course-picked').textContent = '';
  });
  window.addEventListener('hashchange', render);
  if (signedInToken()) confirmToken(signedInToken());
  render();
}());
</script>
</body>
</html>
)qxpage";

std::string webAppHtmlEscaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

TestCloudReply webAppReply(const QJsonObject &object)
{
    TestCloudReply reply = TestCloudReply::json(200, compact(object));
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

// The account an auto-login token was issued to: the one whose signed
// requests for such tokens the cloud answered, when that is a single account.
std::optional<TestCloudAuth::Account> webAppAutologinOwner(TestCloud &cloud, const std::string &token)
{
    TestCloudAuth &auth = cloud.auth();
    const std::vector<std::string> issued = auth.autologinTokens();
    if (std::find(issued.begin(), issued.end(), token) == issued.end())
        return std::nullopt;
    std::set<std::string> owners;
    for (const TestCloudRequest &request : cloud.requests("POST", TestCloudSignIn::CREATE_AUTOLOGIN_TOKEN_POST)) {
        if (request.replyStatus == 200 && !request.authUserId.empty())
            owners.insert(request.authUserId);
    }
    if (owners.size() != 1)
        return std::nullopt;
    return auth.accountByUserId(*owners.begin());
}

} // namespace

TestCloudWebApp::TestCloudWebApp()
    : m_state(std::make_shared<State>())
{
    m_state->courses.push_back({DEMO_COURSE_ID, DEMO_COURSE_NAME});
    m_state->courses.push_back({DEMO_EVENT_ID, DEMO_EVENT_NAME});
}

std::string TestCloudWebApp::page(const std::string &email, const std::string &signInFrame,
                                  const std::string &signInMarkup)
{
    std::string html = kWebAppPage;
    const auto fill = [&html](const std::string &marker, const std::string &filled) {
        for (auto at = html.find(marker); at != std::string::npos; at = html.find(marker, at + filled.size()))
            html.replace(at, marker.size(), filled);
    };
    fill("@EMAIL@", webAppHtmlEscaped(email));
    fill("@FRAME@", signInFrame.empty() ? signInMarkup
                                        : "<iframe id=\"signin-frame\" src=\"" + webAppHtmlEscaped(signInFrame)
                                              + "\"></iframe>" + signInMarkup);
    return html;
}

void TestCloudWebApp::setSignInFrame(const std::string &url)
{
    std::lock_guard lock(m_state->mutex);
    m_state->signInFrame = url;
}

void TestCloudWebApp::setSignInMarkup(const std::string &markup)
{
    std::lock_guard lock(m_state->mutex);
    m_state->signInMarkup = markup;
}

void TestCloudWebApp::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;
    TestCloud *const served = &cloud;
    const TestCloudAuth::Policy jsonBody{TestCloudAuth::NoAuth, false, {"application/json"}};

    cloud.addRoute("GET", PAGE_GET, [state, served](const TestCloudRequest &) {
        std::string frame;
        std::string markup;
        {
            std::lock_guard lock(state->mutex);
            frame = state->signInFrame;
            markup = state->signInMarkup;
        }
        TestCloudReply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = page(served->auth().instructor().email, frame, markup);
        reply.headers.emplace_back("Cache-Control", "no-store");
        return reply;
    });

    cloud.addRoute(
        "POST", SIGNIN_POST,
        [state, served](const TestCloudRequest &request) {
            QJsonObject body;
            if (!parseObject(request.body, body) || !body.value("email").isString()
                || !body.value("password").isString())
                return badBody("the body must be {\"email\":\"...\",\"password\":\"...\"}");
            TestCloudAuth &auth = served->auth();
            const std::optional<TestCloudAuth::Account> found =
                auth.accountByEmail(body.value("email").toString().toStdString());
            if (!found || body.value("password").toString() != QString::fromLatin1(DEMO_PASSWORD))
                return refuse(401, "BAD_CREDENTIALS", "unknown email or wrong password");
            const TestCloudAuth::Account &account = *found;
            bool fresh = true;
            {
                std::lock_guard lock(state->mutex);
                fresh = state->freshLoginTokens;
            }
            QJsonObject reply;
            // A fresh login token at every sign-in, as a real cloud hands out.
            reply.insert("loginToken", q(fresh ? auth.issueLoginToken(account.userId) : account.loginToken));
            reply.insert("accessToken", q(auth.issueBearerToken(account.userId)));
            return webAppReply(reply);
        },
        jsonBody);

    cloud.addRoute(
        "POST", LAUNCH_POST,
        [served](const TestCloudRequest &request) {
            QJsonObject body;
            if (!parseObject(request.body, body) || !body.value("token").isString())
                return badBody("the body must be {\"token\":\"...\"}");
            const std::string token = body.value("token").toString().toStdString();
            TestCloudAuth &auth = served->auth();
            std::optional<TestCloudAuth::Account> account = auth.accountByLoginToken(token);
            if (!account && !token.empty()) {
                const TestCloudAuth::Verdict bearer = auth.checkBearer("Bearer " + token);
                if (bearer.ok())
                    account = auth.accountByUserId(bearer.userId);
            }
            if (!account && !token.empty())
                account = webAppAutologinOwner(*served, token);
            if (!account)
                return refuse(401, "BAD_TOKEN", "the launch token is not one this cloud issued");
            QJsonObject reply;
            reply.insert("accessToken", q(auth.issueBearerToken(account->userId)));
            return webAppReply(reply);
        },
        jsonBody);

    cloud.addRoute(
        "POST", REFRESH_POST,
        [state, served](const TestCloudRequest &request) {
            QJsonObject body;
            if (!parseObject(request.body, body) || !body.value("token").isString())
                return badBody("the body must be {\"token\":\"...\"}");
            std::string token = body.value("token").toString().toStdString();
            {
                std::lock_guard lock(state->mutex);
                if (state->refreshesHeld)
                    return refuse(503, "HELD", "renewals are held back");
                const auto replaced = state->replacements.find(token);
                if (replaced != state->replacements.end())
                    token = replaced->second;
            }
            if (!served->auth().checkBearer("Bearer " + token).ok())
                return refuse(401, "BAD_TOKEN", "the token is not one this cloud issued");
            QJsonObject reply;
            reply.insert("accessToken", q(token));
            return webAppReply(reply);
        },
        jsonBody);

    cloud.addRoute("GET", COURSES_GET,
                   [state, served](const TestCloudRequest &request) {
                       const auto account = served->auth().accountByUserId(request.authUserId);
                       if (!account)
                           return refuse(401, "BAD_TOKEN", "unknown user");
                       QJsonArray list;
                       {
                           std::lock_guard lock(state->mutex);
                           for (const Course &course : state->courses) {
                               QJsonObject entry;
                               entry.insert("courseId", q(course.courseId));
                               entry.insert("name", q(course.name));
                               list.append(entry);
                           }
                       }
                       QJsonObject reply;
                       reply.insert("instructor", q(account->firstName + " " + account->lastName));
                       reply.insert("courses", list);
                       return webAppReply(reply);
                   },
                   {TestCloudAuth::Bearer, false, {}});

    cloud.addRoute(
        "GET", GROUPS_GET,
        [state](const TestCloudRequest &request) {
            const std::string courseId =
                QUrl::fromPercentEncoding(QByteArray::fromStdString(request.queryItem("courseId"))).toStdString();
            if (courseId.empty())
                return refuse(400, "BAD_QUERY", "query item courseId missing");
            QJsonArray list;
            {
                std::lock_guard lock(state->mutex);
                const auto found = state->groups.find(courseId);
                for (const Group &group : found == state->groups.end() ? std::vector<Group>() : found->second) {
                    QJsonArray members;
                    for (const std::string &member : group.members)
                        members.append(q(member));
                    list.append(QJsonObject{{"name", q(group.name)}, {"members", members}});
                }
            }
            QJsonObject reply;
            reply.insert("groups", list);
            return webAppReply(reply);
        },
        {TestCloudAuth::Bearer, false, {}});
}

void TestCloudWebApp::setGroups(const std::string &courseId, const std::vector<Group> &groups)
{
    std::lock_guard lock(m_state->mutex);
    m_state->groups[courseId] = groups;
}

void TestCloudWebApp::setFreshLoginTokens(bool fresh)
{
    std::lock_guard lock(m_state->mutex);
    m_state->freshLoginTokens = fresh;
}

void TestCloudWebApp::holdRenewals(bool held)
{
    std::lock_guard lock(m_state->mutex);
    m_state->refreshesHeld = held;
}

std::string TestCloudWebApp::replaceAccessToken(TestCloud &cloud, const std::string &oldToken) const
{
    const std::string fresh = cloud.auth().issueBearerToken(cloud.auth().instructor().userId);
    std::lock_guard lock(m_state->mutex);
    m_state->replacements[oldToken] = fresh;
    return fresh;
}

void TestCloudWebApp::setCourses(const std::vector<Course> &courses)
{
    std::lock_guard lock(m_state->mutex);
    m_state->courses = courses;
}

std::vector<TestCloudWebApp::Course> TestCloudWebApp::courses() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->courses;
}

} // namespace testcloud
