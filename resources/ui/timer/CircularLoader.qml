import QtQuick

Item {
    id: loader
    width: 145
    height: 145

    readonly property int circleThinkness: 6
    property real progress: 1.0
    property int durationMs: 1000
    // The ring's own step, in milliseconds.
    property alias tickInterval: ringTimer.interval

    function restart() {
        progress = 1.0;
        ringTimer.restart();
        updateCircleUI();
    }
    function stop() {
        progress = 1.0;
        ringTimer.stop();
        updateCircleUI();
    }
    function pause() {
        ringTimer.stop();
    }
    function play() {
        ringTimer.start();
    }
    function updateCircleUI() {
        canvas.paintedProgress = progress;
        canvas.requestPaint();
    }
    // Each tick moves the arc's end by a fraction of a pixel: a frame is
    // drawn only once it has moved a whole one, which keeps the ring moving
    // as smoothly as the screen can show it without drawing 60 frames a
    // second of a ring that looks the same.
    function updateCircleIfMoved() {
        if (progress <= 0 || Math.abs(progress - canvas.paintedProgress) * canvas.arcLength >= 1)
            updateCircleUI();
    }

    Timer {
        id: ringTimer
        interval: 16
        repeat: true
        onTriggered: {
            loader.progress = Math.max(0, loader.progress - (interval / 1000) / (loader.durationMs / 1000));
            loader.updateCircleIfMoved();
        }
    }

    Rectangle {
        id: backdrop
        readonly property real innerRadius: Math.min(loader.width / 2, loader.height / 2) - loader.circleThinkness
        anchors.centerIn: parent
        width: 2 * (innerRadius + loader.circleThinkness - 1)
        height: width
        radius: width / 2
        color: "white"
        border.width: 1
        border.color: "#D8D8D8"
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        property real paintedProgress: 1.0
        readonly property real arcLength: 2 * Math.PI * (Math.min(width, height) / 2 - loader.circleThinkness)
        onPaint: {
            var ctx = getContext("2d");
            ctx.reset();
            var cx = width / 2;
            var cy = height / 2;
            var r = Math.min(cx, cy) - loader.circleThinkness;
            ctx.lineWidth = loader.circleThinkness;
            ctx.strokeStyle = "#FFFFFF";
            ctx.beginPath();
            ctx.arc(cx, cy, r, 0, 2 * Math.PI, false);
            ctx.stroke();
            ctx.strokeStyle = "#851EA1";
            ctx.beginPath();
            ctx.arc(cx, cy, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * loader.progress, false);
            ctx.stroke();
        }
    }
}
