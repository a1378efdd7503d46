import QtQuick

Rectangle {
    id: upView
    width: 243
    height: 290
    color: "white"
    border.color: "lightgray"
    radius: 5

    TimerViewShadow {}

    property int availableHeight: height - 35 - 50
    // The animation runs; the message replaces it once it has ended.
    property bool animating: false
    signal doneButtonClicked()

    function startAnimations() {
        animating = true;
        pulse.restart();
    }
    function endAnimations() {
        pulse.stop();
        animating = false;
    }

    Item {
        id: animationArea
        objectName: "timeUpAnimationArea"
        width: parent.width
        height: upView.availableHeight
        visible: upView.animating

        Image {
            id: outerRing
            y: 80
            anchors.horizontalCenter: parent.horizontalCenter
            width: 75
            height: 75
            source: "qrc:///resources/images/timer/outer_ellipse_blue.svg"
        }
        Image {
            id: innerRing
            anchors.centerIn: outerRing
            width: 60
            height: 60
            source: "qrc:///resources/images/timer/inner_ellipse_blue.svg"
        }
        Image {
            id: clockIcon
            anchors.centerIn: outerRing
            width: 60
            height: 60
            source: "qrc:///resources/images/timer/alarm_clock_blue.svg"
        }

        ParallelAnimation {
            id: pulse
            loops: Animation.Infinite
            SequentialAnimation {
                NumberAnimation { targets: [outerRing, innerRing]; property: "scale"; from: 1.0; to: 2.0; duration: 1250; easing.type: Easing.InOutQuad }
                NumberAnimation { targets: [outerRing, innerRing]; property: "scale"; from: 2.0; to: 1.0; duration: 1250; easing.type: Easing.InOutQuad }
            }
            SequentialAnimation {
                NumberAnimation { target: clockIcon; property: "rotation"; from: 0; to: 25; duration: 1250 }
                NumberAnimation { target: clockIcon; property: "rotation"; from: 25; to: 0; duration: 1250 }
            }
        }
    }

    Text {
        objectName: "timesUpMessage"
        width: parent.width
        height: upView.availableHeight
        visible: !upView.animating
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "Time's up!"
        font.family: "Montserrat"
        font.pixelSize: 24
        font.bold: true
        lineHeightMode: Text.FixedHeight
        lineHeight: 35
        color: "#666666"
    }

    Rectangle {
        id: doneButton
        objectName: "doneButton"
        width: 95
        height: 35
        radius: 40
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 50
        color: doneMouse.containsMouse ? "#380D44" : "#851EA1"
        Text {
            anchors.centerIn: parent
            text: "Done"
            font.family: "Open Sans"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: "white"
        }
        MouseArea {
            id: doneMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: upView.doneButtonClicked()
        }
    }
}
