import QtQuick
import "timerUtility.js" as TimerUtility

Rectangle {
    id: mainTimerWindow
    objectName: "mainTimerWindow"
    width: 271
    height: 308
    color: "transparent"

    readonly property int expandedWidth: 271
    readonly property int expandedHeight: 308
    readonly property int anchorSquareEdgeSize: 60
    readonly property int maxAllowedSeconds: 9 * 3600 + 59 * 60 + 59

    property bool expanded: true
    property bool soundSetting: true
    property bool timerSetupUIActive: true
    property bool timerActiveUIActive: false
    property bool timerUpUIActive: false
    property bool isTimeUpExpanded: false

    // The countdown as the window and its owner see it.
    readonly property alias initialDuration: userTimer.initialDuration
    property alias remainingDuration: userTimer.remainingDuration
    readonly property alias countdownPaused: userTimer.paused
    readonly property alias countdownRunning: userTimer.running
    readonly property bool countdownActive: userTimer.running || userTimer.paused
    // The text of the collapsed anchor's digits.
    property string remainingText: "0:00:00"
    property bool anchorAnimating: false
    // Time within which a second restart is ignored, and the time's-up
    // animation length, in milliseconds.
    property alias restartGuardInterval: restartGuard.interval
    property alias timeUpAnimationInterval: animationTimer.interval

    readonly property bool collapsedDigitsVisible: !expanded && countdownActive
    readonly property bool anchorAnimationVisible: !expanded && timerUpUIActive && !isTimeUpExpanded

    Timer {
        id: userTimer
        interval: 16
        repeat: true
        running: false
        property int initialDuration: 120000
        property int remainingDuration: 120000
        property bool paused: false
        function pause() {
            paused = true;
            stop();
        }
        function play() {
            paused = false;
            start();
        }
        onTriggered: mainTimerWindow.countdownTick()
    }

    Timer {
        id: animationTimer
        interval: 5000
        repeat: false
        onTriggered: timerUpView.endAnimations()
    }

    Timer {
        id: restartGuard
        interval: 1000
        repeat: false
    }

    // ---- View switching

    function setCurrentView(view) {
        timerSetupUIActive = view === "setup";
        timerActiveUIActive = view === "active";
        timerUpUIActive = view === "up";
        if (!timerUpUIActive)
            anchorAnimating = false;
    }

    function writeDigits() {
        timerProgressView.setTimerDigitsFromRemainingTime(userTimer.remainingDuration);
        remainingText = TimerUtility.digitsFromMilliSeconds(userTimer.remainingDuration);
    }

    // ---- Countdown

    function countdownTick() {
        userTimer.remainingDuration -= userTimer.interval;
        writeDigits();
        if (userTimer.remainingDuration <= 0) {
            userTimer.paused = false;
            userTimer.stop();
            timerReachedZero();
        }
    }

    function startCountdown() {
        userTimer.initialDuration = timerSettingsView.getMilliSecondsFromInput();
        userTimer.remainingDuration = userTimer.initialDuration;
        userTimer.paused = false;
        userTimer.start();
        timerProgressView.startProgress(userTimer.initialDuration);
        writeDigits();
        timerDisplayDialog.handleTimerRunStateChanged(true);
        timerDisplayDialog.saveOriginalTimerValue(userTimer.initialDuration, new Date());
        setCurrentView("active");
    }

    function pauseCountdown() {
        userTimer.pause();
        timerProgressView.pauseProgress();
        timerDisplayDialog.handleTimerPaused(userTimer.remainingDuration, timerProgressView.getProgressOnCircularLoader());
    }

    function playCountdown() {
        userTimer.play();
        timerProgressView.startProgressAfterResume();
        timerDisplayDialog.handleTimerResumedFromPause();
    }

    // Runs the countdown again from remainingMs with a full ring.
    function runAgainFrom(remainingMs) {
        var wasPaused = userTimer.paused;
        userTimer.paused = false;
        userTimer.remainingDuration = remainingMs;
        userTimer.restart();
        timerProgressView.startProgress(remainingMs);
        writeDigits();
        timerDisplayDialog.saveCurrentTimerValue(userTimer.remainingDuration, new Date());
        if (wasPaused)
            timerDisplayDialog.handleTimerResumedFromPause();
    }

    function restartCountdown() {
        if (restartGuard.running)
            return;
        restartGuard.start();
        runAgainFrom(userTimer.initialDuration);
    }

    function addSeconds(seconds) {
        var total = Math.ceil(userTimer.remainingDuration / 1000) + seconds;
        if (total > maxAllowedSeconds) {
            console.log("timer overflows by adding. Hence ignoring.");
            return;
        }
        runAgainFrom(total * 1000);
    }

    function endCountdown() {
        userTimer.paused = false;
        userTimer.stop();
        setCurrentView("setup");
        timerProgressView.stopProgress();
        timerDisplayDialog.handleTimerFinished(false);
    }

    function timerReachedZero() {
        setCurrentView("up");
        timerProgressView.stopProgress();
        timerUpView.startAnimations();
        if (!expanded)
            anchorAnimating = true;
        else
            isTimeUpExpanded = true;
        animationTimer.restart();
        timerDisplayDialog.handleTimerFinished(soundSetting);
    }

    function doneClicked() {
        setCurrentView("setup");
        anchorAnimating = false;
        isTimeUpExpanded = false;
    }

    // ---- Functions the window calls

    function handleClicked() {
        expanded = !expanded;
        if (expanded) {
            if (timerUpUIActive) {
                isTimeUpExpanded = true;
                anchorAnimating = false;
            }
            width = expandedWidth;
            height = expandedHeight;
        } else {
            width = anchorSquareEdgeSize;
            height = anchorSquareEdgeSize;
        }
        timerDisplayDialog.handleExpandedStateChanged(expanded);
    }

    function handleXClicked() {
        if (countdownActive)
            timerDisplayDialog.handleEndActiveTimerRequested(true);
        else
            closeTimerUI();
    }

    function closeTimerUI() {
        userTimer.stop();
        userTimer.paused = false;
        timerProgressView.stopProgress();
        timerDisplayDialog.handleCloseButtonOnAnchorClicked();
        timerDisplayDialog.handleTimerRunStateChanged(false);
        isTimeUpExpanded = false;
    }

    function showTimerSetupUI() {
        setCurrentView("setup");
        if (expanded) {
            expanded = true;
        } else {
            expanded = false;
            handleClicked();
        }
    }

    function handleSoundSettingOnSessionResume(soundSettingState) {
        soundSetting = soundSettingState;
    }

    function handleTimeDisplayOnSessionResume(timeToDisplay) {
        var parts = ("" + timeToDisplay).split(":");
        if (parts.length === 3) {
            timerSettingsView.setTimeSettingOnResumeSession(parts[0], parts[1], parts[2]);
        } else {
            console.warn("Invalid time format");
            timerSettingsView.setTimeSettingOnResumeSession("00", "02", "00");
        }
    }

    function handleResumeTimerForResumeSession(expandedState, soundSettingState, running, paused, originalTimerValue,
                                               currentTimerValue, elapsedTimeAfterPivot, remainingTimeWhenPaused,
                                               totalPausedTime, progressWhenPaused) {
        expanded = expandedState;
        soundSetting = soundSettingState;
        var endedInBackground = false;
        if (!paused && running && elapsedTimeAfterPivot >= currentTimerValue + totalPausedTime) {
            running = false;
            endedInBackground = true;
        }
        if (running) {
            userTimer.initialDuration = originalTimerValue;
            userTimer.paused = paused;
            userTimer.remainingDuration = paused ? remainingTimeWhenPaused
                                                 : currentTimerValue + totalPausedTime - elapsedTimeAfterPivot;
            var progress = paused ? progressWhenPaused
                                  : (currentTimerValue > 0 ? userTimer.remainingDuration / currentTimerValue : 0);
            timerProgressView.updateValuesForResumeSession(currentTimerValue, progress);
            writeDigits();
            setCurrentView("active");
            if (!paused) {
                userTimer.start();
                timerProgressView.startProgressAfterResume();
            }
        } else if (endedInBackground) {
            setCurrentView("up");
            timerUpView.endAnimations();
            timerDisplayDialog.handleTimerRunStateChanged(false);
        } else {
            setCurrentView("setup");
        }
    }

    // ---- Panel with the three views

    Item {
        id: panel
        objectName: "panel"
        x: 18
        y: 13
        width: 243
        height: 290

        TimerSettingsWindow {
            id: timerSettingsView
            objectName: "timerSettingsWindow"
            visible: mainTimerWindow.expanded && mainTimerWindow.timerSetupUIActive
            onStartClicked: mainTimerWindow.startCountdown()
            onTimeSettingChanged: timerDisplayDialog.handleTimeSettingChanged(getTimeSetting())
        }

        TimerProgressWindow {
            id: timerProgressView
            objectName: "timerProgressWindow"
            visible: mainTimerWindow.expanded && mainTimerWindow.timerActiveUIActive
            paused: userTimer.paused
            onEndButtonClicked: mainTimerWindow.endCountdown()
            onRestartButtonClicked: mainTimerWindow.restartCountdown()
            onPauseButtonClicked: mainTimerWindow.pauseCountdown()
            onPlayButtonClicked: mainTimerWindow.playCountdown()
            onAddSecondsToRemainingTime: function(seconds) { mainTimerWindow.addSeconds(seconds); }
        }

        TimerUpWindow {
            id: timerUpView
            objectName: "timerUpWindow"
            visible: mainTimerWindow.expanded && mainTimerWindow.timerUpUIActive
            onDoneButtonClicked: mainTimerWindow.doneClicked()
        }

        // The end-of-countdown sound switch.
        Rectangle {
            id: soundSwitch
            objectName: "soundSwitch"
            visible: mainTimerWindow.expanded
            width: 25
            height: 25
            radius: 12.5
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 8
            anchors.rightMargin: 8
            color: "transparent"
            Image {
                anchors.fill: parent
                source: mainTimerWindow.soundSetting
                        ? (soundMouse.containsMouse ? "qrc:/resources/images/timer/hover/volume-on.svg"
                                                    : "qrc:/resources/images/timer/volume_gray.svg")
                        : (soundMouse.containsMouse ? "qrc:/resources/images/timer/hover/volume-off.svg"
                                                    : "qrc:/resources/images/timer/volume_disabled_icon.svg")
            }
            MouseArea {
                id: soundMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    mainTimerWindow.soundSetting = !mainTimerWindow.soundSetting;
                    timerDisplayDialog.handleSoundSettingChanged(mainTimerWindow.soundSetting);
                }
            }
        }
    }

    // ---- The anchor, always on top at the top-left

    Item {
        id: anchorArea
        objectName: "anchorArea"
        x: 0
        y: 0
        width: 76
        height: 76

        Rectangle {
            id: anchorCircle
            anchors.centerIn: parent
            width: 60
            height: 60
            radius: 30
            color: "#851EA1"
            border.color: "#851EA1"
            border.width: 2

            Image {
                objectName: "anchorIcon"
                anchors.centerIn: parent
                width: 40
                height: 40
                visible: !mainTimerWindow.collapsedDigitsVisible && !mainTimerWindow.anchorAnimationVisible
                source: "qrc:/resources/images/timer/alarm_clock.svg"
            }

            Item {
                id: anchorAnimation
                objectName: "anchorAnimation"
                anchors.fill: parent
                visible: mainTimerWindow.anchorAnimationVisible
                Image {
                    id: anchorOuterRing
                    anchors.centerIn: parent
                    width: 46
                    height: 46
                    source: "qrc:/resources/images/timer/outer_ellipse_white.svg"
                }
                Image {
                    id: anchorInnerRing
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    source: "qrc:/resources/images/timer/inner_ellipse_white.svg"
                }
                Image {
                    id: anchorClock
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    source: "qrc:/resources/images/timer/alarm_clock.svg"
                }
                ParallelAnimation {
                    objectName: "anchorPulse"
                    running: mainTimerWindow.anchorAnimating
                    loops: Animation.Infinite
                    SequentialAnimation {
                        NumberAnimation { targets: [anchorOuterRing, anchorInnerRing]; property: "scale"; from: 1.0; to: 1.625; duration: 1250; easing.type: Easing.InOutQuad }
                        NumberAnimation { targets: [anchorOuterRing, anchorInnerRing]; property: "scale"; from: 1.625; to: 1.0; duration: 1250; easing.type: Easing.InOutQuad }
                    }
                    SequentialAnimation {
                        NumberAnimation { target: anchorClock; property: "rotation"; from: 0; to: 25; duration: 1250 }
                        NumberAnimation { target: anchorClock; property: "rotation"; from: 25; to: 0; duration: 1250 }
                    }
                }
            }

            Text {
                objectName: "collapsedDigits"
                anchors.centerIn: parent
                visible: mainTimerWindow.collapsedDigitsVisible
                text: mainTimerWindow.remainingText
                font.family: "Open Sans"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: "white"
            }
        }

        // The close button at the anchor circle's top-left.
        Rectangle {
            id: closeButton
            objectName: "closeButton"
            x: 8
            y: 8
            width: 16
            height: 16
            radius: 8
            color: "#D8D8D8"
            Image {
                anchors.fill: parent
                source: "qrc:///resources/images/reactions/reactions-anchor-close-button.svg"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: mainTimerWindow.handleXClicked()
            }
        }
    }
}
