import QtQuick
import "timerUtility.js" as TimerUtility

Rectangle {
    id: setupView
    width: 243
    height: 290
    color: "white"
    border.color: "lightgray"
    radius: 5

    TimerViewShadow {}

    property int totalTimeInSeconds: 0
    signal startClicked()
    signal timeSettingChanged()

    readonly property alias hoursText: hoursInput.text
    readonly property alias minutesText: minutesInput.text
    readonly property alias secondsText: secondsInput.text
    readonly property alias startEnabled: startButton.enabled

    function recompute() {
        if (hoursInput.text === "" || minutesInput.text === "" || secondsInput.text === "") {
            startButton.enabled = false;
            return;
        }
        totalTimeInSeconds = 3600 * parseInt(hoursInput.text, 10) + 60 * parseInt(minutesInput.text, 10)
                + parseInt(secondsInput.text, 10);
        startButton.enabled = totalTimeInSeconds > 0;
    }
    function getMilliSecondsFromInput() {
        return TimerUtility.toMilliSeconds(hoursInput.text, minutesInput.text, secondsInput.text);
    }
    function getTimeSetting() {
        return hoursInput.text + ":" + minutesInput.text + ":" + secondsInput.text;
    }
    function setTimeSettingOnResumeSession(hours, minutes, seconds) {
        hoursInput.text = hours;
        minutesInput.text = minutes;
        secondsInput.text = seconds;
    }
    // "1" typed into the minutes reads "01" once the typing is done; the
    // field lets the keyboard go, so the next click into it is a first one.
    function finishTyping() {
        for (const input of [minutesInput, secondsInput])
            input.pad();
        setupView.forceActiveFocus();
    }
    function applyShortcut(minutes) {
        hoursInput.text = "0";
        minutesInput.text = minutes;
        secondsInput.text = "00";
        recompute();
        startButton.enabled = true;
        timeSettingChanged();
    }

    component TimeLabel: Text {
        width: 37
        horizontalAlignment: Text.AlignHCenter
        font.family: "Montserrat"
        font.pixelSize: 8
        font.weight: Font.Medium
        color: "#851EA1"
    }

    component TimeInput: TextInput {
        id: input
        property string defaultText: "00"
        property bool padded: true
        function pad() {
            if (padded && text.length === 1) {
                text = "0" + text;
                setupView.timeSettingChanged();
            }
        }
        height: 44
        horizontalAlignment: TextInput.AlignHCenter
        font.family: "Montserrat"
        font.pixelSize: 32
        font.weight: Font.Medium
        color: "#666666"
        selectByMouse: true
        onTextEdited: {
            setupView.recompute();
            setupView.timeSettingChanged();
        }
        onEditingFinished: {
            pad();
            setupView.timeSettingChanged();
        }
        // A click into a field selects its digits, so what is typed replaces
        // them instead of being refused after them: the first click through
        // the focus it gives, a later one through the tap.
        TapHandler {
            onTapped: input.selectAll()
        }
        onActiveFocusChanged: {
            if (activeFocus) {
                selectAll();
            } else if (text === "") {
                text = defaultText;
                setupView.recompute();
            }
        }
    }

    component ShortcutButton: Rectangle {
        id: shortcut
        property string minutes: "05"
        property string label: "5:00"
        width: 60
        height: 60
        radius: 30
        color: shortcutMouse.containsMouse ? "#E7D2EC" : "white"
        border.color: "#851EA1"
        border.width: 1.5
        Text {
            anchors.centerIn: parent
            text: shortcut.label
            font.family: "Open Sans"
            font.pixelSize: 14
            font.bold: true
            color: "#851EA1"
        }
        MouseArea {
            id: shortcutMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: setupView.applyShortcut(shortcut.minutes)
        }
    }

    Column {
        width: 223
        height: 270
        anchors.centerIn: parent

        Item { width: 1; height: 45 }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 161
            spacing: 25
            TimeLabel { text: "HOURS" }
            TimeLabel { text: "MINUTES" }
            TimeLabel { text: "SECONDS" }
        }

        Item { width: 1; height: 10 }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            TimeInput {
                id: hoursInput
                objectName: "hoursInput"
                width: 20
                text: "0"
                defaultText: "0"
                padded: false
                validator: RegularExpressionValidator { regularExpression: /[0-9]/ }
                KeyNavigation.tab: minutesInput
                KeyNavigation.backtab: secondsInput
            }
            Text { text: ":"; font.family: "Montserrat"; font.pixelSize: 32; color: "#666666" }
            TimeInput {
                id: minutesInput
                objectName: "minutesInput"
                width: 40
                text: "02"
                validator: RegularExpressionValidator { regularExpression: /[0-9]|[0-5][0-9]/ }
                KeyNavigation.tab: secondsInput
                KeyNavigation.backtab: hoursInput
            }
            Text { text: ":"; font.family: "Montserrat"; font.pixelSize: 32; color: "#666666" }
            TimeInput {
                id: secondsInput
                objectName: "secondsInput"
                width: 40
                text: "00"
                validator: RegularExpressionValidator { regularExpression: /[0-9]|[0-5][0-9]/ }
                KeyNavigation.tab: hoursInput
                KeyNavigation.backtab: minutesInput
            }
        }

        Item { width: 1; height: 2.5 }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 161
            height: 1
            color: "#D8D8D8"
        }

        Item { width: 1; height: 30 }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            ShortcutButton { objectName: "shortcut5"; minutes: "05"; label: "5:00" }
            ShortcutButton { objectName: "shortcut10"; minutes: "10"; label: "10:00" }
            ShortcutButton { objectName: "shortcut15"; minutes: "15"; label: "15:00" }
        }

        Item { width: 1; height: 30 }

        Rectangle {
            id: startButton
            objectName: "startButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 95
            height: 35
            radius: 18
            enabled: true
            color: !enabled ? "lightgray" : (startMouse.containsMouse ? "#380D44" : "#851EA1")

            Row {
                anchors.centerIn: parent
                spacing: 5
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/resources/images/timer/play_icon.svg"
                    sourceSize.width: 12
                    sourceSize.height: 12
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Start"
                    font.family: "Open Sans"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
            MouseArea {
                id: startMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    setupView.finishTyping();
                    setupView.startClicked();
                }
            }
        }
    }
}
