/*
 * Cuts the expected connections one by one and reports by name those that were not there. One
 * table runs against both the class and the event toolbar, a single check covers the class toolbar
 * alone, and a second table covers the survey modal and the base controller. Since a successful
 * check removes what it looked for, call this last, and once per window: a second pass would
 * report the same connections as lost.
 */
#pragma once
// Checks that every connection the in-class set-up makes is in place, each
// found by disconnecting it: a pair that was never connected (or connected to
// another slot) cannot be disconnected. The window's connections are cut.

#include "implementations/Controller.h"
#include "ui/events/eventSurveyModal.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "api/clsVellConnectionManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <vector>

// Returns void because the ASSERT macros leave through a bare return. They end only this function,
// so a caller that must stop has to test HasFatalFailure itself. The controller must be the very
// object the window was connected to, or its rows fail.
inline void expectEveryInClassConnection(MainWindow *window, Controller *controller)
{
    IMainToolbarWindow *classBar = window->mainToolbar();
    IMainToolbarWindow *eventBar = window->eventToolbar();
    // Both getters return the same interface type, so the casts prove that the two toolbars are
    // not swapped. A null toolbar fails here too, before the cuts and the static_cast below depend
    // on it.
    ASSERT_NE(dynamic_cast<clsMainToolbarWindow *>(classBar), nullptr);
    ASSERT_NE(dynamic_cast<EventToolbar *>(eventBar), nullptr);
    clsVellConnectionManager *core = window->m_connectionManager;
    using T = IMainToolbarWindow;
    using W = MainWindow;

    struct Connection
    {
        const char *name;
        // True when at least one matching connection was broken. Duplicates are all removed by one
        // call, so a connection made twice still passes as one.
        std::function<bool(T *)> cut;
    };
    // Direction differs by row: the toolbar is the receiver for gotUserId, on_receivedUserProfile
    // and screenRemoved, and the sender for the others. The lambdas capture locals by reference,
    // so the table must not leave this function.
    const std::vector<Connection> eachToolbar = {
        {"emitToolbarClosing",
         [&](T *t) { return QObject::disconnect(t, &T::emitToolbarClosing, window, &W::onCloseCourse); }},
        {"gotUserId",
         [&](T *t) { return QObject::disconnect(core, &clsVellConnectionManager::gotUserId, t, &T::onSetUserId); }},
        {"on_receivedUserProfile",
         [&](T *t) {
             // The text form finds only connections that were also made with SIGNAL and SLOT, and
             // the pointer form used in the other rows finds only pointer-made ones. Changing the
             // style of a connect call therefore means changing its row here. A misspelt signature
             // still compiles and shows up as a failed cut.
             return QObject::disconnect(core, SIGNAL(on_receivedUserProfile(QString, QJsonDocument)), t,
                                        SLOT(handleReceivedUserProfile(QString, QJsonDocument)));
         }},
        {"on_receivedCourseSettings",
         [&](T *t) {
             return QObject::disconnect(t, &T::on_receivedCourseSettings, window, &W::handleReceivedCourseSettings);
         }},
        {"on_startCourseSession",
         [&](T *t) { return QObject::disconnect(t, &T::on_startCourseSession, window, &W::handleSessionStarting); }},
        {"on_finishedWithCourseSession",
         [&](T *t) {
             return QObject::disconnect(t, &T::on_finishedWithCourseSession, window, &W::handleSessionEnded);
         }},
        {"on_readyToPoll",
         [&](T *t) { return QObject::disconnect(t, &T::on_readyToPoll, window, &W::handleReadyToPoll); }},
        {"on_closePollingQuestion",
         [&](T *t) { return QObject::disconnect(t, &T::on_closePollingQuestion, window, &W::handleQuestionEnded); }},
        {"on_closeQuizzingQuestion",
         [&](T *t) { return QObject::disconnect(t, &T::on_closeQuizzingQuestion, window, &W::handleQuizzingEnded); }},
        {"screenRemoved",
         [&](T *t) { return QObject::disconnect(qApp, &QGuiApplication::screenRemoved, t, &T::handleScreenRemoved); }},
    };
    for (const Connection &connection : eachToolbar) {
        // Cutting for one toolbar leaves the other's connection in place, because the toolbar is
        // one end of each pair; ten rows thus give twenty separate checks.
        EXPECT_TRUE(connection.cut(classBar)) << "class toolbar: " << connection.name;
        EXPECT_TRUE(connection.cut(eventBar)) << "event toolbar: " << connection.name;
    }
    // Only the class toolbar has the course-settings request.
    EXPECT_TRUE(QObject::disconnect(static_cast<clsMainToolbarWindow *>(classBar),
                                    &clsMainToolbarWindow::on_requestOpenCourseSettings, window,
                                    &W::handleRequestOpenCourseSettings));

    // These senders exist once per window, so the lambdas ignore the toolbar argument, which is
    // there just to reuse the Connection type.
    const std::vector<Connection> windowLevel = {
        {"on_endSurvey",
         [&](T *) {
             // With a null modal, disconnect returns false, so that would be reported as a missing
             // connection.
             return QObject::disconnect(window->m_eventSurveyModal, &eventSurveyModal::on_endSurvey, window,
                                        &W::showAndModifyUrl);
         }},
        {"remoteBaseConnectedSignal",
         [&](T *) {
             // Three controller signals lead to onUsbBaseStatusChanged. Each cut names its signal,
             // so removing this one leaves the other two to be checked by their own rows.
             return QObject::disconnect(controller, &Controller::remoteBaseConnectedSignal, window,
                                        &W::onUsbBaseStatusChanged);
         }},
        {"remoteBaseDisconnectedSignal",
         [&](T *) {
             return QObject::disconnect(controller, &Controller::remoteBaseDisconnectedSignal, window,
                                        &W::onUsbBaseStatusChanged);
         }},
        {"remoteBaseFoundSignal",
         [&](T *) {
             return QObject::disconnect(controller, &Controller::remoteBaseFoundSignal, window,
                                        &W::onUsbBaseStatusChanged);
         }},
        {"remoteBaseFrequenciesFreeSignal",
         [&](T *) {
             return QObject::disconnect(controller, &Controller::remoteBaseFrequenciesFreeSignal, window,
                                        &W::onUsbBaseFrequenciesChecked);
         }},
        {"remoteBaseFrequenciesOccupiedSignal",
         [&](T *) {
             return QObject::disconnect(controller, &Controller::remoteBaseFrequenciesOccupiedSignal, window,
                                        &W::onUsbBaseFrequenciesChecked);
         }},
        {"checkBaseFirmwareAndNetworkPassed",
         [&](T *) {
             return QObject::disconnect(controller, &Controller::checkBaseFirmwareAndNetworkPassed, window,
                                        &W::handleUsbBaseFirmwareAndNetworkPassed);
         }},
    };
    // Null is fine only while no lambda in this table reads its argument; a row that needs a
    // toolbar belongs in the first table.
    for (const Connection &connection : windowLevel)
        EXPECT_TRUE(connection.cut(nullptr)) << connection.name;
}
