import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects

Rectangle {
    id: root
    objectName: "quickStartQuizRoot"
    width: 540
    height: windowHeight
    color: "white"

    property double correctResponsePoints: 1.00
    property string correctResponsePreviousPoints: "1.00"
    property double responsePoints: 0.00
    property string responsePreviousPoints: "0.00"
    property double totalPoints: 1.00
    property bool isFixedSize: true
    property bool isShorterHeight: false
    property int shorterHeightThreshold: 772
    property int screenLowHeight: 0
    property bool isRunScreenOnce: false
    property int windowHeight: 725
    property int flickableHeight: 589
    property bool isActiveFocusIndicatorVisible: true

    readonly property double maxPoints: 999.99
    readonly property double maxTotalPoints: 1000.00
    readonly property string learnMoreUrl: "https://support.quorix.example/hc/articles/run-a-quiz-in-class"

    // ---- Window height, measured once over all screens when the screen is made.
    function measureScreens() {
        if (isRunScreenOnce)
            return;
        isRunScreenOnce = true;
        var screens = Qt.application.screens;
        var lowest = 0;
        for (var i = 0; i < screens.length; ++i) {
            if (lowest === 0 || screens[i].height < lowest)
                lowest = screens[i].height;
        }
        screenLowHeight = lowest;
        if (lowest > 0 && lowest < shorterHeightThreshold) {
            isShorterHeight = true;
            windowHeight = 540;
            flickableHeight = 400;
        }
    }

    // ---- Points: "." is the decimal point; only the leading number counts.
    function parsePoints(text) {
        return parseFloat(text);
    }
    function localeTwoDecimals(value) {
        return Number(value).toLocaleString(Qt.locale(), 'f', 2);
    }
    // The points inputs are read back with "." as decimal point, whatever
    // the locale, so they always show that form.
    function fieldTwoDecimals(value) {
        return Number(value).toFixed(2);
    }

    function inputEdited() {
        var complete = numOfQuestionsEdit.text.length > 0 && correctResponsePointsEdit.text.length > 0
                && responsePointsEdit.text.length > 0 && quizNameEdit.text.length > 0;
        quickStartButton.enabled = complete;

        var correct = parsePoints(correctResponsePointsEdit.text);
        var responding = parsePoints(responsePointsEdit.text);
        if (isNaN(correct)) {
            responsePoints = isNaN(responding) ? 0 : responding;
            totalPoints = responsePoints;
            totalPointsLabel.text = "";
            quickStartButton.enabled = false;
        } else if (isNaN(responding)) {
            correctResponsePoints = correct;
            totalPoints = correctResponsePoints;
            totalPointsLabel.text = "";
            quickStartButton.enabled = false;
        } else {
            correctResponsePoints = correct;
            responsePoints = responding;
            totalPoints = correct + responding;
            totalPointsLabel.text = localeTwoDecimals(totalPoints);
        }

        if (Math.round(totalPoints * 100) > Math.round(maxTotalPoints * 100)) {
            totalPointsLabel.color = "red";
            quickStartButton.enabled = false;
            totalWarning.visible = true;
        } else {
            totalPointsLabel.color = "#000000";
            totalWarning.visible = false;
        }
    }

    // A points text out of range goes back to the last accepted text.
    function pointsTextChanged(edit, isCorrectResponse) {
        var value = parsePoints(edit.text);
        if (!isNaN(value) && (value > maxPoints || value < 0)) {
            edit.text = isCorrectResponse ? correctResponsePreviousPoints : responsePreviousPoints;
            return;
        }
        if (isCorrectResponse)
            correctResponsePreviousPoints = edit.text;
        else
            responsePreviousPoints = edit.text;
        inputEdited();
    }

    function pointsEditingFinished(isCorrectResponse) {
        var correct = parsePoints(correctResponsePointsEdit.text);
        var responding = parsePoints(responsePointsEdit.text);
        if (isCorrectResponse && isNaN(correct))
            correct = 0;
        if (!isCorrectResponse && isNaN(responding))
            responding = 0;
        if (!isNaN(correct)) {
            correctResponsePoints = correct;
            correctResponsePointsEdit.text = fieldTwoDecimals(correct);
        }
        if (!isNaN(responding)) {
            responsePoints = responding;
            responsePointsEdit.text = fieldTwoDecimals(responding);
        }
    }

    // ---- Keyboard focus indicator.
    function hasWindow() {
        return typeof mainWindow !== "undefined" && mainWindow !== null;
    }
    function lastInteractionKeyboard() {
        return typeof quickControlQuiz !== "undefined" && quickControlQuiz !== null
                && typeof quickControlQuiz.getWasLastInteractionKeyboard === "function"
                && quickControlQuiz.getWasLastInteractionKeyboard();
    }
    function refreshFocusIndicator() {
        var item = hasWindow() ? mainWindow.activeFocusItem : null;
        if (!item || !lastInteractionKeyboard()) {
            focusIndicator.visible = false;
            return;
        }
        var offsetX = 0;
        var offsetY = 0;
        var w = item.width;
        var h = item.height;
        var name = item.objectName;
        if (name === "cancelButton" || name === "quickStartButton") {
            offsetX = -4; offsetY = -4; w = item.width + 8; h = 45;
        } else if (name === "shareResults" || name === "dontShareResults") {
            offsetX = -4; offsetY = -4;
        } else if (name === "hyperlinkButton") {
            offsetX = -4;
        }
        var p = item.mapToItem(root, 0, 0);
        focusIndicator.x = p.x + offsetX;
        focusIndicator.y = p.y + offsetY;
        focusIndicator.width = w;
        focusIndicator.height = h;
        focusIndicator.visible = isActiveFocusIndicatorVisible;
    }
    function isInside(item, ancestor) {
        for (var p = item; p; p = p.parent) {
            if (p === ancestor)
                return true;
        }
        return false;
    }
    function scrollToFocusItem() {
        var item = hasWindow() ? mainWindow.activeFocusItem : null;
        if (!item || !lastInteractionKeyboard() || !isInside(item, flickable.contentItem))
            return;
        var r = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height);
        var x = flickable.contentX;
        var y = flickable.contentY;
        if (r.x + r.width > x + flickable.width)
            x = r.x + r.width - flickable.width;
        if (r.y + r.height > y + flickable.height)
            y = r.y + r.height - flickable.height;
        if (r.x < x)
            x = r.x;
        if (r.y < y)
            y = r.y;
        flickable.contentX = x;
        flickable.contentY = y;
    }

    Connections {
        target: typeof mainWindow !== "undefined" ? mainWindow : null
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            root.refreshFocusIndicator();
            root.scrollToFocusItem();
        }
        function onBeforeSynchronizing() {
            root.refreshFocusIndicator();
        }
    }

    Connections {
        target: typeof quickControlQuiz !== "undefined" ? quickControlQuiz : null
        ignoreUnknownSignals: true
        function onSetQMLDefaultData(quizName, numberOfQuestions, pointsForCorrectResp, pointsPerQuestion,
                                     isShareResults) {
            quizNameEdit.text = quizName;
            numOfQuestionsEdit.text = "";
            root.correctResponsePoints = pointsForCorrectResp;
            correctResponsePointsEdit.text = root.fieldTwoDecimals(pointsForCorrectResp);
            root.responsePoints = pointsPerQuestion;
            responsePointsEdit.text = root.fieldTwoDecimals(pointsPerQuestion);
            if (isShareResults)
                shareResults.checked = true;
            else
                dontShareResults.checked = true;
            quickStartButton.enabled = false;
            flickable.contentX = 0;
            flickable.contentY = 0;
        }
    }

    Component.onCompleted: {
        measureScreens();
        refreshFocusIndicator();
    }

    ButtonGroup {
        id: shareGroup
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 55
            color: "#497DF5"
            Text {
                anchors.centerIn: parent
                text: qsTr("Quiz Setup")
                color: "white"
                font.family: "Montserrat"
                font.pixelSize: 24
                font.weight: 500
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 5
            color: "#2B55B1"
        }

        Flickable {
            id: flickable
            objectName: "quizSetupFlickable"
            Layout.preferredWidth: root.width
            Layout.preferredHeight: root.flickableHeight
            contentWidth: width
            contentHeight: content.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: content
                width: flickable.width
                spacing: 0

                readonly property int innerWidth: flickable.width - 140
                readonly property int dividerWidth: flickable.width - 60

                Item { width: 1; height: 30 }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Create a Quick Start Quiz")
                    font.family: "Montserrat"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: "#030D1A"
                }
                Item { width: 1; height: 20 }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Provide your students with a set of questions, and\nthey can input their answers into Quorix.")
                    font.family: "Open Sans"
                    font.pixelSize: 14
                    color: "#030D1A"
                }
                Item { width: 1; height: 10 }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.RichText
                        text: "<i>" + qsTr("You can also pre-create a quiz in Quorix before class.") + "</i>"
                        font.family: "Open Sans"
                        font.pixelSize: 12
                        color: "#030D1A"
                    }
                    Button {
                        id: hyperlinkButton
                        objectName: "hyperlinkButton"
                        flat: true
                        activeFocusOnTab: true
                        padding: 0
                        background: Rectangle {
                            implicitHeight: 18
                            color: "transparent"
                        }
                        contentItem: Text {
                            text: qsTr("Learn More")
                            font.family: "Open Sans"
                            font.pixelSize: 12
                            font.italic: true
                            font.underline: true
                            color: "#1565C0"
                        }
                        onClicked: Qt.openUrlExternally(root.learnMoreUrl)
                    }
                }

                Item { width: 1; height: 30 }
                Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: content.dividerWidth; height: 1; color: "#D8D8D8" }
                Item { width: 1; height: 30 }

                Text {
                    x: 70
                    text: qsTr("Quiz Name")
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "#000000"
                }
                Item { width: 1; height: 5 }
                Rectangle {
                    x: 70
                    width: content.innerWidth
                    height: 35
                    radius: 5
                    border.width: 1
                    border.color: "#848484"
                    TextInput {
                        id: quizNameEdit
                        objectName: "quizNameEdit"
                        anchors.fill: parent
                        leftPadding: 10
                        rightPadding: 7.5
                        verticalAlignment: TextInput.AlignVCenter
                        horizontalAlignment: TextInput.AlignLeft
                        clip: true
                        focus: true
                        activeFocusOnTab: true
                        font.family: "Open Sans"
                        font.pixelSize: 14
                        color: "#030D1A"
                        text: "Class 1 - Quiz 1"
                        validator: RegularExpressionValidator { regularExpression: /^.{1,50}$/ }
                        onTextEdited: root.inputEdited()
                    }
                }

                Item { width: 1; height: 30 }
                Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: content.dividerWidth; height: 1; color: "#D8D8D8" }
                Item { width: 1; height: 30 }

                Text {
                    x: 70
                    text: qsTr("Questions")
                    font.family: "Montserrat"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: "#000000"
                }
                Item { width: 1; height: 20 }
                Rectangle {
                    x: 70
                    width: content.innerWidth
                    height: 75
                    border.width: 1
                    border.color: "#D8D8D8"
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Number of questions:")
                        font.family: "Open Sans"
                        font.pixelSize: 14
                        color: "#000000"
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        width: 65
                        height: 35
                        radius: 5
                        border.width: 1
                        border.color: "#848484"
                        TextInput {
                            id: numOfQuestionsEdit
                            objectName: "numOfQuestionsEdit"
                            anchors.fill: parent
                            leftPadding: 7.5
                            rightPadding: 10
                            verticalAlignment: TextInput.AlignVCenter
                            horizontalAlignment: TextInput.AlignRight
                            clip: true
                            focus: true
                            activeFocusOnTab: true
                            font.family: "Open Sans"
                            font.pixelSize: 14
                            color: "#030D1A"
                            validator: RegularExpressionValidator {
                                regularExpression: /^([1-9]|[1-9][0-9]|[1][0-9][0-9]|20[0-0])$/
                            }
                            onTextEdited: root.inputEdited()
                        }
                    }
                }
                Item { width: 1; height: 10 }
                Text {
                    x: 70
                    text: qsTr("Multiple Choice is the only question type available for Quick Start Quizzes.")
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    font.italic: true
                    color: "#030D1A"
                }

                Item { width: 1; height: 30 }
                Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: content.dividerWidth; height: 1; color: "#D8D8D8" }
                Item { width: 1; height: 30 }

                Text {
                    x: 70
                    text: qsTr("Scoring")
                    font.family: "Montserrat"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: "#000000"
                }
                Item { width: 1; height: 20 }
                Rectangle {
                    x: 70
                    width: content.innerWidth
                    height: scoringColumn.height + 40
                    border.width: 1
                    border.color: "#D8D8D8"

                    Column {
                        id: scoringColumn
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 20

                        Item {
                            width: parent.width
                            height: 35
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Points for correct response:")
                                font.family: "Open Sans"
                                font.pixelSize: 14
                                color: "#000000"
                            }
                            Rectangle {
                                anchors.right: parent.right
                                width: 65
                                height: 35
                                radius: 5
                                border.width: 1
                                border.color: "#848484"
                                TextInput {
                                    id: correctResponsePointsEdit
                                    objectName: "correctResponsePointsEdit"
                                    anchors.fill: parent
                                    leftPadding: 7.5
                                    rightPadding: 10
                                    verticalAlignment: TextInput.AlignVCenter
                                    horizontalAlignment: TextInput.AlignRight
                                    clip: true
                                    focus: true
                                    activeFocusOnTab: true
                                    font.family: "Open Sans"
                                    font.pixelSize: 14
                                    color: "#030D1A"
                                    text: "1.00"
                                    validator: DoubleValidator {
                                        bottom: 0.00
                                        top: 999.99
                                        decimals: 2
                                        notation: DoubleValidator.StandardNotation
                                        locale: "C"
                                    }
                                    onTextChanged: root.pointsTextChanged(correctResponsePointsEdit, true)
                                    onEditingFinished: root.pointsEditingFinished(true)
                                    onActiveFocusChanged: if (!activeFocus) root.pointsEditingFinished(true)
                                }
                            }
                        }

                        Item {
                            width: parent.width
                            height: 35
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Points for responding:")
                                font.family: "Open Sans"
                                font.pixelSize: 14
                                color: "#000000"
                            }
                            Rectangle {
                                anchors.right: parent.right
                                width: 65
                                height: 35
                                radius: 5
                                border.width: 1
                                border.color: "#848484"
                                TextInput {
                                    id: responsePointsEdit
                                    objectName: "responsePointsEdit"
                                    anchors.fill: parent
                                    leftPadding: 7.5
                                    rightPadding: 10
                                    verticalAlignment: TextInput.AlignVCenter
                                    horizontalAlignment: TextInput.AlignRight
                                    clip: true
                                    focus: true
                                    activeFocusOnTab: true
                                    font.family: "Open Sans"
                                    font.pixelSize: 14
                                    color: "#030D1A"
                                    text: "0.00"
                                    validator: DoubleValidator {
                                        bottom: 0.00
                                        top: 999.99
                                        decimals: 2
                                        notation: DoubleValidator.StandardNotation
                                        locale: "C"
                                    }
                                    onTextChanged: root.pointsTextChanged(responsePointsEdit, false)
                                    onEditingFinished: root.pointsEditingFinished(false)
                                    onActiveFocusChanged: if (!activeFocus) root.pointsEditingFinished(false)
                                }
                            }
                        }

                        Rectangle {
                            width: parent.width
                            height: 1
                            color: "#D8D8D8"
                        }

                        Item {
                            width: parent.width
                            height: 20
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Total points per question:")
                                font.family: "Open Sans"
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: "#000000"
                            }
                            Text {
                                id: totalPointsLabel
                                objectName: "totalPointsLabel"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: 150
                                horizontalAlignment: Text.AlignRight
                                text: "1.00"
                                font.family: "Open Sans"
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: "#000000"
                            }
                        }

                        Item {
                            width: parent.width
                            height: 20
                            Text {
                                id: totalWarning
                                objectName: "totalWarning"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: false
                                text: qsTr("The total points per question must not be greater than 1000.")
                                font.family: "Open Sans"
                                font.pixelSize: 12
                                color: "red"
                            }
                        }
                    }
                }

                Item { width: 1; height: 30 }
                Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: content.dividerWidth; height: 1; color: "#D8D8D8" }
                Item { width: 1; height: 30 }

                Text {
                    x: 70
                    text: qsTr("Results Sharing")
                    font.family: "Montserrat"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: "#000000"
                }
                Item { width: 1; height: 20 }
                Rectangle {
                    x: 70
                    width: content.innerWidth
                    height: sharingColumn.height
                    border.width: 1
                    border.color: "#D8D8D8"

                    Column {
                        id: sharingColumn
                        x: 20
                        width: parent.width - 40
                        spacing: 0

                        Item { width: 1; height: 20 }
                        Row {
                            spacing: 10
                            ShareRadio {
                                id: dontShareResults
                                objectName: "dontShareResults"
                                checked: true
                                ButtonGroup.group: shareGroup
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Don’t share results with students")
                                font.family: "Open Sans"
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: "#000000"
                            }
                        }
                        Text {
                            leftPadding: 45
                            text: qsTr("After you end the quiz, students can see their score but\ncan't access any quiz details.")
                            font.family: "Open Sans"
                            font.pixelSize: 12
                            color: "#030D1A"
                        }
                        Item { width: 1; height: 20 }
                        Row {
                            spacing: 10
                            ShareRadio {
                                id: shareResults
                                objectName: "shareResults"
                                ButtonGroup.group: shareGroup
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Share results with students")
                                font.family: "Open Sans"
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: "#000000"
                            }
                        }
                        Text {
                            leftPadding: 45
                            text: qsTr("After you end the quiz, students can see their score. They\ncan also access questions, correct answers and feedback")
                            font.family: "Open Sans"
                            font.pixelSize: 12
                            color: "#030D1A"
                        }
                        Item { width: 1; height: 20 }
                    }
                }
                Item { width: 1; height: 10 }
                Text {
                    x: 70
                    text: qsTr("After the quiz is over, you can change your results sharing settings in the\nquiz details (from the web).")
                    font.family: "Open Sans"
                    font.pixelSize: 12
                    font.italic: true
                    color: "#030D1A"
                }
                Item { width: 1; height: 30 }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: "#D8D8D8"
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 75

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 30
                anchors.top: parent.top
                anchors.topMargin: 20
                spacing: 15

                Button {
                    id: cancelButton
                    objectName: "cancelButton"
                    activeFocusOnTab: true
                    topPadding: 8
                    bottomPadding: 8
                    leftPadding: 15
                    rightPadding: 15
                    readonly property color tone: (down || hovered) ? "#001A4B" : "#1565C0"
                    background: Rectangle {
                        implicitHeight: 35
                        radius: 5
                        color: "white"
                        border.width: 1
                        border.color: cancelButton.tone
                        layer.enabled: true
                        layer.effect: DropShadow {
                            color: cancelButton.tone
                            horizontalOffset: 0
                            verticalOffset: 2
                            radius: 0
                            samples: 1
                        }
                    }
                    contentItem: Text {
                        text: qsTr("Cancel")
                        color: cancelButton.tone
                        font.family: "Open Sans"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: quickControlQuiz.handleCancelClicked()
                }

                Button {
                    id: quickStartButton
                    objectName: "quickStartButton"
                    enabled: false
                    activeFocusOnTab: enabled
                    topPadding: 8
                    bottomPadding: 8
                    leftPadding: 15
                    rightPadding: 15
                    background: Rectangle {
                        implicitHeight: 35
                        radius: 5
                        color: !quickStartButton.enabled ? "#E8E8E8"
                                                          : (quickStartButton.down || quickStartButton.hovered) ? "#001A4B" : "#2e66ba"
                        layer.enabled: true
                        layer.effect: DropShadow {
                            color: quickStartButton.enabled ? "#001A4B" : "#666666"
                            horizontalOffset: 0
                            verticalOffset: 2
                            radius: 0
                            samples: 1
                        }
                    }
                    contentItem: Text {
                        text: qsTr("Start Quiz")
                        color: quickStartButton.enabled ? "white" : "#666666"
                        font.family: "Open Sans"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: quickControlQuiz.handleStartQuizClicked(quizNameEdit.text, numOfQuestionsEdit.text,
                                                                       responsePointsEdit.text,
                                                                       correctResponsePointsEdit.text,
                                                                       shareResults.checked)
                }
            }
        }
    }

    Rectangle {
        id: focusIndicator
        objectName: "focusIndicator"
        z: 999999
        visible: false
        color: "transparent"
        border.width: 2
        border.color: "#0565c0"
        radius: 6
    }

    component ShareRadio: RadioButton {
        id: radio
        activeFocusOnTab: true
        padding: 0
        // Without a content item the control would take no width: the
        // circle would lie under its caption and take no clicks.
        implicitWidth: implicitIndicatorWidth
        implicitHeight: implicitIndicatorHeight
        indicator: Rectangle {
            implicitWidth: 15
            implicitHeight: 15
            radius: 8
            color: "white"
            border.width: radio.checked ? 5 : 1
            border.color: radio.checked ? "#1565C0" : "#666666"
            Rectangle {
                anchors.centerIn: parent
                width: 5
                height: 5
                radius: 2.5
                color: "white"
                visible: radio.checked
            }
        }
        contentItem: Item {}
    }
}
