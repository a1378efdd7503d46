#pragma once
// The fixture of the end-to-end cases: the loopback test cloud with every
// service, the simulated serial base station behind a pseudo-terminal, a
// display with a window manager, and the application staged and started as
// the run script does it, each case in a folder of its own under the build
// folder's e2e/ (its screenshots, the application's log and output, the X
// server's and window manager's output).
//
// A case names its steps (step()); a failure says in which step it came, and
// the case's folder keeps a screenshot of the moment and every log.

#include "E2eApplication.h"
#include "E2eDisplay.h"

#include "support/basesim/BaseSim.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudServices.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class E2eSession : public ::testing::Test
{
protected:
    // Bounds of waits for what must happen. Generous: the cases run on a
    // loaded two-core machine under the address sanitizer.
    static constexpr int WAIT_MS = 90000;
    static constexpr int LONG_WAIT_MS = 240000;

    void SetUp() override;
    void TearDown() override;

    // Starts (or, after kill(), starts again) the application.
    bool startApplication();

    // ---- Steps and evidence
    // The step the case is in; printed, and named by any failure after it.
    void step(const std::string &name);
    // Saves the screen as <case folder>/<name>.png; the image.
    QImage screenshot(const std::string &name);
    QString caseFolder() const { return m_folder; }

    // Polls the condition until it holds; records a failure naming the step
    // and `what` when the time runs out.
    bool waitFor(const std::string &what, const std::function<bool()> &condition, int timeoutMs = WAIT_MS);

    // Waits until the application's log, since its last start, holds the text.
    bool waitForLog(const QString &text, int timeoutMs = WAIT_MS);
    // As waitForLog, for the text after the last line that holds `after`.
    bool waitForLogAfter(const QString &after, const QString &text, int timeoutMs = WAIT_MS);

    // ---- Windows
    // The id of a visible window whose title matches, waiting for it.
    std::optional<QString> waitForWindow(const QString &titlePattern, int timeoutMs = WAIT_MS);
    bool waitForNoWindow(const QString &titlePattern, int timeoutMs = WAIT_MS);
    // Clicks a point given relative to the window's top-left corner (with
    // the X button number: 1 the left button, 4 and 5 the wheel).
    bool clickIn(const QString &windowId, QPoint offset, int button = 1);
    // Clicks the point again each few seconds until the condition holds: for
    // a control that may not be drawn yet (a web page still loading), where a
    // click that misses does nothing.
    bool clickUntil(const QString &windowId, QPoint offset, const std::string &what,
                    const std::function<bool()> &condition, int timeoutMs = WAIT_MS);
    // Turns the mouse wheel down over the point, a few notches at a time,
    // until the condition holds: for a scrolling area whose far end holds the
    // control, where turning on past the end does nothing.
    bool scrollDownUntil(const QString &windowId, QPoint offset, const std::string &what,
                         const std::function<bool()> &condition, int timeoutMs = WAIT_MS);

    // ---- The cloud's record
    // Requests the route "METHOD pattern" took, in order.
    std::vector<testcloud::TestCloudRequest> requestsTo(const std::string &method, const std::string &pattern) const;
    // The first request the route took that satisfies `accept`, waiting for it.
    std::optional<testcloud::TestCloudRequest>
    waitForRequest(const std::string &method, const std::string &pattern,
                   const std::function<bool(const testcloud::TestCloudRequest &)> &accept = {},
                   int timeoutMs = WAIT_MS);

    // ---- The base station
    // The simulated base unplugged: its pty closes and the path the
    // deployment file names goes with it, as a device node does.
    bool unplugBase();
    // The simulated base plugged in again (after unplugBase()), found again
    // under the path the deployment file names.
    bool plugInBase();

    // ---- Students
    // A phone answer: the cloud takes it, and the live channel tells every
    // subscribed channel.
    void phoneAnswer(const std::string &questionId, const std::string &student, const std::string &answer);

    // Variables the application gets beside the display's, for a case to
    // fill before it starts the application again.
    QProcessEnvironment extraEnvironment;

    // The folder's name for a session run outside a gtest case (a benchmark).
    std::string runName = "run";

    E2eApplication::Deployment deployment;
    testcloud::TestCloud cloud;
    std::unique_ptr<testcloud::TestCloudServices> services;
    std::unique_ptr<basesim::BaseSim> base;
    E2eDisplay display;
    std::unique_ptr<E2eApplication> app;

private:
    // Acts, then polls the condition for a round, again until it holds (true)
    // or the act fails or the time runs out (false).
    bool repeatUntil(const std::function<bool()> &act, int roundMs, const std::function<bool()> &condition,
                     int timeoutMs);
    void keepEvidence();
    void keepCloudRecord();
    QString baseLink() const;
    bool linkBasePath();

    QString m_folder;
    std::string m_step = "set-up";
};
