import QtQuick
import "timerUtility.js" as TimerUtility

Rectangle {
    id: progressView
    width: 243
    height: 290
    color: "white"
    border.color: "lightgray"
    radius: 5

    TimerViewShadow {}

    property bool paused: false
    readonly property alias digitsText: digits.text
    readonly property alias loader: circularLoader

    signal endButtonClicked()
    signal restartButtonClicked()
    signal pauseButtonClicked()
    signal playButtonClicked()
    signal addSecondsToRemainingTime(int seconds)

    function startProgress(ms) {
        circularLoader.durationMs = ms;
        circularLoader.restart();
        setTimerDigitsFromRemainingTime(ms);
    }
    function stopProgress() {
        circularLoader.stop();
    }
    function pauseProgress() {
        circularLoader.pause();
    }
    function setTimerDigitsFromRemainingTime(ms) {
        digits.text = TimerUtility.digitsFromMilliSeconds(ms);
    }
    function getProgressOnCircularLoader() {
        return circularLoader.progress;
    }
    function updateValuesForResumeSession(timeDuration, progressForResume) {
        circularLoader.durationMs = timeDuration;
        circularLoader.progress = progressForResume;
        circularLoader.updateCircleUI();
    }
    function startProgressAfterResume() {
        circularLoader.play();
    }

    component RoundActionButton: Rectangle {
        id: action
        property string imageName: ""
        signal clicked()
        width: 35
        height: 35
        radius: width / 2
        color: "white"
        border.width: 1
        border.color: "#D8D8D8"
        Image {
            anchors.centerIn: parent
            source: "qrc:///resources/images/timer/" + (actionMouse.containsMouse ? "hover/" : "") + action.imageName
            sourceSize.width: 35
            sourceSize.height: 35
        }
        MouseArea {
            id: actionMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: action.clicked()
        }
    }

    CircularLoader {
        id: circularLoader
        objectName: "circularLoader"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 20

        Text {
            id: digits
            objectName: "timerDigits"
            anchors.centerIn: parent
            width: 105
            height: 25
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "0:00:00"
            font.family: "Open Sans"
            font.pixelSize: 28
            font.bold: true
            font.letterSpacing: 1.4
            color: "#030D1A"
        }
    }

    Row {
        id: adjustments
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: circularLoader.bottom
        anchors.topMargin: 20
        spacing: 10
        ActiveTimerAdjustmentButton {
            objectName: "add30"
            incrementSeconds: 30
            btnText: "+0:30"
            onButtonClicked: progressView.addSecondsToRemainingTime(incrementSeconds)
        }
        ActiveTimerAdjustmentButton {
            objectName: "add60"
            incrementSeconds: 60
            btnText: "+1:00"
            onButtonClicked: progressView.addSecondsToRemainingTime(incrementSeconds)
        }
        ActiveTimerAdjustmentButton {
            objectName: "add300"
            incrementSeconds: 300
            btnText: "+5:00"
            onButtonClicked: progressView.addSecondsToRemainingTime(incrementSeconds)
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: adjustments.bottom
        anchors.topMargin: 20
        spacing: 10

        RoundActionButton {
            objectName: "restartButton"
            imageName: "timer-action-restart.svg"
            onClicked: progressView.restartButtonClicked()
        }

        Rectangle {
            id: endButton
            objectName: "endButton"
            width: 95
            height: 35
            radius: 40
            color: endMouse.containsMouse ? "#380D44" : "#851EA1"
            Text {
                anchors.centerIn: parent
                text: "End"
                font.family: "Open Sans"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: "white"
            }
            MouseArea {
                id: endMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: progressView.endButtonClicked()
            }
        }

        RoundActionButton {
            objectName: "pausePlayButton"
            imageName: progressView.paused ? "timer-action-play.svg" : "timer-action-pause.svg"
            onClicked: progressView.paused ? progressView.playButtonClicked() : progressView.pauseButtonClicked()
        }
    }
}
