import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

Rectangle {
    id: circularWindow
    objectName: "circularWindow"

    readonly property int anchorDiameter: 60
    readonly property int clearButtonHeight: 35
    readonly property int reactionCircleDiameter: 60
    readonly property int gapBetweenReactionCircles: 15
    readonly property int bufferDimension: 6
    readonly property int clearingAnimationJumpUpDisance: 25
    readonly property int supportedReactionsCount: 7
    property int clearBounceUpAnimationDuration: 1000
    property int clearBounceDownAnimationDuration: 1000
    // Entry of a bubble: rise, picture hidden at its start, settle.
    property int entryRiseDuration: 500
    property int entryPictureHiddenDuration: 400
    property int entrySettleDuration: 300

    property bool receivingReactions: true
    property bool clearAnimationRunning: false
    property bool clearButtonMouseAreaPressed: false
    property bool useTwoFixedSize: false
    property int requiredHeight: 0

    readonly property bool usesOwnMouseAreas: Qt.platform.os !== "osx" && Qt.platform.os !== "macos"
    readonly property int stackHeight: supportedReactionsCount * (reactionCircleDiameter + gapBetweenReactionCircles)
                                       + clearingAnimationJumpUpDisance

    width: anchorDiameter + bufferDimension
    height: anchorDiameter
    color: "transparent"

    function setReactionsReceivingState(receivingReactionsState) {
        receivingReactions = receivingReactionsState
    }

    function calculateAndUpdateHeight(n) {
        var e = reactionCircleDiameter + gapBetweenReactionCircles
        var emojiHeight = n > 0 ? (useTwoFixedSize ? supportedReactionsCount * e : n * e) : 0
        var h = anchorDiameter
        var realHeight = anchorDiameter
        if (n > 0) {
            clearRectangle.visible = true
            h = anchorDiameter + (clearButtonHeight + gapBetweenReactionCircles) + emojiHeight + bufferDimension
            if (clearAnimationRunning)
                h += clearingAnimationJumpUpDisance
            realHeight = useTwoFixedSize ? h - (supportedReactionsCount - n) * e : h
        }
        requiredHeight = realHeight
        circularWindow.height = h
        reactionDialog.handleQmlHeightChange(h, clearAnimationRunning, realHeight)
    }

    function animateReactionsWhenClearing() {
        if (clearAnimationRunning || emojiRepeater.currentReactionsCount === 0)
            return
        clearReactionsTimer.start()
        hideClearButtonTimer.start()
        clearAnimationRunning = true
        for (var i = 0; i < emojiRepeater.count; ++i)
            emojiRepeater.itemAt(i).startClearing()
        calculateAndUpdateHeight(emojiRepeater.currentReactionsCount)
    }

    function clearAllReactions(requiresApiCall) {
        if (emojiRepeater.currentReactionsCount === 0)
            return
        calculateAndUpdateHeight(0)
        for (var i = 0; i < emojiRepeater.count; ++i)
            emojiRepeater.itemAt(i).visible = false
        emojiRepeater.currentReactionsCount = 0
        StudentReactionsProcessor.clearReactions()
    }

    function updateCountsFromProcessor() {
        if (clearAnimationRunning) {
            console.log("already clearing. Ignoring the request")
            return
        }
        var codes = StudentReactionsProcessor.studentReactionsUnicodeList
        var counts = StudentReactionsProcessor.studentReactionsUnicodeCountList
        for (var i = 0; i < emojiRepeater.currentReactionsCount; ++i) {
            var slot = emojiRepeater.itemAt(i)
            var p = codes.indexOf(slot.unicodeText)
            if (p >= 0 && p < counts.length)
                slot.countText = counts[p]
            else
                console.warn("Unexpected: existingUc ", slot.unicodeText, "not found in the list")
        }
        for (var j = 0; j < emojiRepeater.animationQueue.length; ++j) {
            var entry = emojiRepeater.animationQueue[j]
            var q = codes.indexOf(entry.unicodeText)
            if (q >= 0 && q < counts.length)
                entry.countText = counts[q]
            else
                console.warn("Unexpected: existingUc ", entry.unicodeText, "not found in the queued item")
        }
    }

    Component.onCompleted: {
        if (Qt.platform.os === "windows") {
            console.log("Running on Windows")
            useTwoFixedSize = true
        }
        calculateAndUpdateHeight(0)
    }

    Timer {
        id: clearReactionsTimer
        objectName: "clearReactionsTimer"
        interval: circularWindow.clearBounceUpAnimationDuration + circularWindow.clearBounceDownAnimationDuration
        repeat: false
        onTriggered: circularWindow.clearAllReactions(true)
    }

    Timer {
        id: hideClearButtonTimer
        objectName: "hideClearButtonTimer"
        interval: circularWindow.clearBounceUpAnimationDuration
        repeat: false
        onTriggered: clearRectangle.visible = false
    }

    Connections {
        target: reactionDialog
        function onSubscriptionSucceeded() {
            loadingAnimation.running = false
            reactionAnchorIcon.visible = true
        }
        function onResetValues() {
            loadingAnimation.running = true
            reactionAnchorIcon.visible = false
            circularWindow.clearAllReactions(false)
        }
        function onDragStarted() {
            emojiRepeater.isDragging = true
            for (var i = 0; i < emojiRepeater.count; ++i)
                emojiRepeater.itemAt(i).completeAnimations()
        }
        function onDragFinished() {
            emojiRepeater.isDragging = false
            emojiRepeater.processQueue()
        }
        function onSendClearReactionsApiSucceeded() {
            circularWindow.animateReactionsWhenClearing()
        }
        // A bubble that came before its picture asks for it again.
        function onEmojiPicturesChanged() {
            for (var i = 0; i < emojiRepeater.count; ++i)
                emojiRepeater.itemAt(i).reloadMissingPicture()
        }
    }

    Connections {
        target: StudentReactionsProcessor
        function onAddEmoji(unicode, count) {
            emojiRepeater.addEmoji(unicode, count)
        }
        function onStudentReactionsUnicodeCountListChanged() {
            circularWindow.updateCountsFromProcessor()
        }
        function onEmptyStudentReactionsReceived() {
            circularWindow.animateReactionsWhenClearing()
        }
    }

    Item {
        id: emojiStack
        objectName: "emojiStack"
        width: parent.width
        height: circularWindow.stackHeight
        anchors.bottom: clearRectangle.top

        Repeater {
            id: emojiRepeater
            objectName: "emojiRepeater"
            model: circularWindow.supportedReactionsCount

            property int currentReactionsCount: 0
            property var animationQueue: []
            property bool isAnimating: false
            property bool isDragging: false

            function addEmoji(unicodeText, countText) {
                if (currentReactionsCount >= circularWindow.supportedReactionsCount) {
                    console.log("emojiRepeater addEmoji. More than supported reactions")
                    return
                }
                if (circularWindow.clearAnimationRunning) {
                    console.log("addEmoji: not adding emojis while clear animation is running")
                    return
                }
                animationQueue.push({ "unicodeText": unicodeText, "countText": countText })
                processQueue()
            }

            function processQueue() {
                if (isAnimating || isDragging || animationQueue.length === 0)
                    return
                var slot = itemAt(currentReactionsCount)
                if (!slot) {
                    console.log("No available item to animate")
                    return
                }
                var entry = animationQueue.shift()
                slot.unicodeText = entry.unicodeText
                slot.countText = entry.countText
                currentReactionsCount += 1
                circularWindow.calculateAndUpdateHeight(currentReactionsCount)
                isAnimating = true
                slot.startEntry()
            }

            delegate: Item {
                id: emojiContainer
                objectName: "emojiContainer" + index

                property string unicodeText: ""
                property string countText: "0"
                // Set for a moment to clear the picture, so it is asked for again.
                property bool pictureReloading: false
                // The cloud has cleared the counts: the bubble shows none while it drops.
                property bool countsCleared: false
                readonly property real restingY: circularWindow.stackHeight
                                                 - (index + 1) * (circularWindow.reactionCircleDiameter
                                                                  + circularWindow.gapBetweenReactionCircles)

                x: (circularWindow.width - width) / 2
                y: restingY
                z: -(index + 1)
                width: circularWindow.reactionCircleDiameter
                height: circularWindow.reactionCircleDiameter
                visible: false

                function startEntry() {
                    visible = true
                    entryAnimation.start()
                }

                function startClearing() {
                    countsCleared = true
                    yClearAnimation.start()
                }

                function reloadMissingPicture() {
                    if (unicodeText === "" || emojiImage.status === Image.Ready)
                        return
                    pictureReloading = true
                    pictureReloading = false
                }

                function completeAnimations() {
                    if (entryAnimation.running)
                        entryAnimation.complete()
                    if (yClearAnimation.running)
                        yClearAnimation.complete()
                }

                Rectangle {
                    id: whiteBackgroundCircle
                    objectName: "whiteBackgroundCircle"
                    width: parent.width
                    height: parent.height
                    radius: width / 2
                    color: "white"
                    border.color: "#D8D8D8"
                    border.width: 1
                }

                RowLayout {
                    id: imageAndCountRow
                    objectName: "imageAndCountRow"
                    anchors.centerIn: whiteBackgroundCircle
                    spacing: 5

                    Item {
                        Layout.preferredWidth: 25
                        Layout.preferredHeight: 30

                        Image {
                            id: emojiImage
                            objectName: "emojiImage"
                            anchors.fill: parent
                            sourceSize.width: 25
                            sourceSize.height: 30
                            source: emojiContainer.unicodeText === "" || emojiContainer.pictureReloading
                                    ? "" : "image://unicodeimageprovider/" + emojiContainer.unicodeText
                        }
                        // Until its picture has come the bubble shows where it goes.
                        Rectangle {
                            objectName: "picturePlaceholder"
                            visible: emojiImage.status !== Image.Ready
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            radius: 11
                            color: "#E7E7E7"
                            border.color: "#C4C4C4"
                            border.width: 1
                        }
                    }

                    Text {
                        objectName: "countText"
                        visible: !emojiContainer.countsCleared
                        text: emojiContainer.countText
                        font.family: "Montserrat"
                        font.bold: true
                        color: "#666666"
                    }
                }

                SequentialAnimation {
                    id: entryAnimation
                    alwaysRunToEnd: true

                    ParallelAnimation {
                        NumberAnimation {
                            target: whiteBackgroundCircle
                            property: "y"
                            from: circularWindow.reactionCircleDiameter
                            to: 0
                            duration: circularWindow.entryRiseDuration
                        }
                        NumberAnimation {
                            target: whiteBackgroundCircle
                            property: "scale"
                            from: 0
                            to: 1.1
                            duration: circularWindow.entryRiseDuration
                        }
                        SequentialAnimation {
                            PropertyAction { target: imageAndCountRow; property: "visible"; value: false }
                            PauseAnimation { duration: circularWindow.entryPictureHiddenDuration }
                            PropertyAction { target: imageAndCountRow; property: "visible"; value: true }
                        }
                    }
                    NumberAnimation {
                        target: whiteBackgroundCircle
                        property: "scale"
                        from: 1.1
                        to: 1
                        duration: circularWindow.entrySettleDuration
                    }

                    onStopped: {
                        emojiRepeater.isAnimating = false
                        emojiRepeater.processQueue()
                    }
                }

                SequentialAnimation {
                    id: yClearAnimation
                    alwaysRunToEnd: true

                    NumberAnimation {
                        target: emojiContainer
                        property: "y"
                        to: emojiContainer.restingY - circularWindow.clearingAnimationJumpUpDisance
                        duration: circularWindow.clearBounceUpAnimationDuration
                        easing.type: Easing.OutBounce
                    }
                    NumberAnimation {
                        target: emojiContainer
                        property: "y"
                        to: circularWindow.stackHeight + circularWindow.reactionCircleDiameter
                            - circularWindow.bufferDimension
                        duration: circularWindow.clearBounceDownAnimationDuration
                        easing.type: Easing.OutBounce
                    }

                    onStopped: {
                        circularWindow.clearAnimationRunning = false
                        emojiContainer.countsCleared = false
                        emojiContainer.y = Qt.binding(function() { return emojiContainer.restingY })
                    }
                }
            }
        }
    }

    Rectangle {
        id: clearRectangle
        objectName: "clearRectangle"
        width: circularWindow.anchorDiameter
        height: circularWindow.clearButtonHeight + circularWindow.gapBetweenReactionCircles
        anchors.bottom: anchorCircle.top
        anchors.horizontalCenter: parent.horizontalCenter
        color: "transparent"
        visible: false

        Button {
            id: clearButton
            objectName: "clearButton"
            width: parent.width
            height: circularWindow.clearButtonHeight
            anchors.top: parent.top
            flat: true

            readonly property bool isPressed: clearButton.down || circularWindow.clearButtonMouseAreaPressed

            background: Rectangle {
                radius: 25
                border.width: 2
                color: clearButton.isPressed ? "#FFFFFF" : (clearButton.hovered ? "#1565C0" : "#FFFFFF")
                border.color: clearButton.isPressed ? "#001747" : "#1565C0"
            }

            contentItem: Text {
                text: "Clear"
                font.family: "Open Sans"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: clearButton.isPressed ? "#001747" : (clearButton.hovered ? "#FFFFFF" : "#1565C0")
            }

            onClicked: reactionDialog.sendClearReactionsApi()

            MouseArea {
                anchors.fill: parent
                enabled: circularWindow.usesOwnMouseAreas
                visible: circularWindow.usesOwnMouseAreas
                onPressedChanged: circularWindow.clearButtonMouseAreaPressed = pressed
                onClicked: reactionDialog.sendClearReactionsApi()
            }
        }
    }

    Rectangle {
        id: anchorCircle
        objectName: "anchorCircle"
        width: circularWindow.anchorDiameter
        height: circularWindow.anchorDiameter
        radius: width / 2
        border.width: 0
        z: 1
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        color: circularWindow.receivingReactions ? "#05A793" : "#066B6E"

        Image {
            id: reactionAnchorIcon
            objectName: "reactionAnchorIcon"
            anchors.centerIn: parent
            width: 30
            height: 30
            sourceSize.width: 30
            sourceSize.height: 30
            visible: false
            source: circularWindow.receivingReactions
                    ? "qrc:///resources/images/reactions/reactions-anchor-smiley.svg"
                    : "qrc:///resources/images/reactions/reactions-anchor-smiley-disabled.svg"
        }

        LoadingAnimation {
            id: loadingAnimation
            objectName: "loadingAnimation"
            anchors.centerIn: parent
            running: true
        }

        Button {
            id: circularCloseButton
            objectName: "circularCloseButton"
            width: 16
            height: 16
            x: parent.width - width
            y: parent.height - height
            flat: true
            padding: 0

            background: Rectangle {
                radius: width / 2
                color: "#D8D8D8"
            }

            contentItem: Image {
                source: "qrc:///resources/images/reactions/reactions-anchor-close-button.svg"
                sourceSize.width: 16
                sourceSize.height: 16
                fillMode: Image.PreserveAspectFit
            }

            onClicked: reactionDialog.handleOkayClicked()

            MouseArea {
                anchors.fill: parent
                enabled: circularWindow.usesOwnMouseAreas
                visible: circularWindow.usesOwnMouseAreas
                onClicked: reactionDialog.handleOkayClicked()
            }
        }
    }
}
