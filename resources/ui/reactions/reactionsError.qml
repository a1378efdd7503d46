import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

Rectangle {
    id: root
    width: 500
    height: 150
    color: "transparent"

    readonly property string titleTextOn: "Unable to turn Reactions on"
    readonly property string titleTextOff: "Unable to turn Reactions off"

    function setIsErrorWhileTruningOn(isErrorWhileTurningReactionOn) {
        console.log("setIsErrorWhileTruningOn isErrorWhileTurningReactionOn", isErrorWhileTurningReactionOn)
        titleText.text = isErrorWhileTurningReactionOn ? titleTextOn : titleTextOff
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
        radius: 10
        border.width: 1
        border.color: "#000000"

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10

            Text {
                id: titleText
                objectName: "txtTitle"
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                text: "Unable to Turn Reactions on/off"
                font.family: "Montserrat"
                font.pixelSize: 20
                font.weight: Font.DemiBold
                lineHeightMode: Text.FixedHeight
                lineHeight: 30
                color: "#030D1A"
            }

            Text {
                objectName: "txtMessage"
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                text: "You can try again, or cancel."
                font.family: "Open Sans"
                font.pixelSize: 14
                font.weight: Font.Normal
                lineHeightMode: Text.FixedHeight
                lineHeight: 20
                color: "#030D1A"
                wrapMode: Text.WordWrap
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 10

                Button {
                    id: cancelButton
                    objectName: "btnCancel"
                    flat: true
                    topPadding: 10
                    bottomPadding: 10
                    leftPadding: 15
                    rightPadding: 15

                    background: Rectangle {
                        implicitWidth: 75
                        implicitHeight: 35
                        radius: 5
                        color: "white"
                        border.width: 0
                    }

                    contentItem: Text {
                        text: qsTr("Cancel")
                        font.family: "Open Sans"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 15
                        color: cancelButton.hovered ? "#001747" : "#1565C0"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    onClicked: reactionsError.handleCancelClicked()
                }

                Button {
                    id: retryButton
                    objectName: "btnRetry"
                    flat: true
                    topPadding: 10
                    bottomPadding: 10
                    leftPadding: 15
                    rightPadding: 15

                    background: Rectangle {
                        implicitWidth: 95
                        implicitHeight: 35
                        radius: 5
                        color: retryButton.hovered || retryButton.down ? "#001A4B" : "#2e66ba"
                        layer.enabled: true
                        layer.effect: DropShadow {
                            color: "#001A4B"
                            horizontalOffset: 0
                            verticalOffset: 2
                            radius: 4
                            samples: 9
                        }
                    }

                    contentItem: Text {
                        text: qsTr("Try Again")
                        font.family: "Open Sans"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 15
                        color: "#FFFFFF"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    onClicked: reactionsError.handleRetryClicked()
                }
            }
        }
    }
}
