import QtQuick
import QtQuick.Controls.Basic

BusyIndicator {
    id: control
    padding: 0

    contentItem: Item {
        id: spinner
        implicitWidth: 25
        implicitHeight: 25
        opacity: control.running ? 1 : 0

        RotationAnimator {
            target: spinner
            running: control.running
            from: 0
            to: 360
            duration: 3000
            loops: Animation.Infinite
        }

        Repeater {
            model: 7

            Rectangle {
                readonly property var dotOpacities: [1, 0.9, 0.8, 0.6, 0.5, 0.4, 0.3]
                x: spinner.width / 2 - width / 2
                y: spinner.height / 2 - height / 2
                width: 6
                height: 6
                radius: 5
                color: "white"
                opacity: dotOpacities[index]
                transform: [
                    Translate {
                        y: -spinner.height / 2
                    },
                    Rotation {
                        angle: index / 7 * 320
                        origin.x: 3
                        origin.y: 3
                    }
                ]
            }
        }
    }
}
