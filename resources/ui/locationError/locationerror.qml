import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

Rectangle {
    id: root
    width: 520
    height: 175
    color: "transparent"
    visible: true

    Rectangle {
        id: box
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
                objectName: "txtTitle"
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                text: "Failed to change location setting."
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
                text: "This may be due to a lost network connection. Please try again once the\nnetwork connection is restored."
                font.family: "Open Sans"
                font.pixelSize: 14
                font.weight: Font.Normal
                lineHeightMode: Text.FixedHeight
                lineHeight: 20
                color: "#030D1A"
                wrapMode: Text.WordWrap
            }

            Button {
                id: okButton
                objectName: "btnOk"
                Layout.alignment: Qt.AlignRight
                flat: true
                topPadding: 10
                bottomPadding: 10
                leftPadding: 15
                rightPadding: 15

                background: Rectangle {
                    implicitHeight: 35
                    radius: 5
                    color: okButton.down || okButton.hovered ? "#001A4B" : "#2e66ba"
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
                    text: qsTr("OK")
                    font.family: "Open Sans"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "white"
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 15
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                onClicked: locationError.handleOkayClicked()
            }
        }
    }
}
