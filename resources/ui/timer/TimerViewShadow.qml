import QtQuick
import Qt5Compat.GraphicalEffects

// A view's drop shadow, drawn behind it from a plain copy of its shape: the
// shadow's layer never changes, so a moving ring or an animation redraws
// only itself, not the whole view and its shadow every frame.
Rectangle {
    z: -1
    anchors.fill: parent
    radius: parent.radius
    color: "white"
    layer.enabled: true
    layer.effect: DropShadow {
        color: Qt.rgba(0, 0, 0, 0.1)
        radius: 5
        samples: 11
        transparentBorder: true
    }
}
