import QtQuick

Rectangle {
    id: button
    width: 56
    height: 28
    radius: 20

    property int incrementSeconds: 30
    property string btnText: "5:00"
    signal buttonClicked()

    readonly property bool hovered: mouse.containsMouse
    readonly property bool pressed: mouse.pressed

    color: pressed ? "#851EA1" : (hovered ? "white" : "#E7D2EC")
    border.width: 1
    border.color: pressed ? "#851EA1" : (hovered ? "#851EA1" : "#E7D2EC")

    Text {
        objectName: "adjustmentText"
        anchors.centerIn: parent
        text: button.btnText
        font.family: "Open Sans"
        font.pixelSize: 14
        color: button.pressed ? "white" : "#851EA1"
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.buttonClicked()
    }
}
