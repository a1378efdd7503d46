import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import Qt5Compat.GraphicalEffects

// Quiz set-up: the quick-start choice or one of the course's pre-authored
// quizzes. Rows and the chosen row live in "tableModel"; the host dialog is
// "quizControl".
Rectangle {
    id: root
    objectName: "preAuthoredQuizSelection"
    width: 540
    height: windowHeight
    color: "#FFFFFF"

    property int selectedQuiz: -1
    property bool isFixedSize: true
    property bool isShorterHeight: false
    property int shorterHeightThreshold: 772
    property int screenLowHeight: 0
    property bool isRunScreenOnce: false
    property int windowHeight: 725
    property int centralLayoutHeight: 600
    property int tableHeight: 280
    property bool isActiveFocusIndicatorVisible: true

    // The lowest screen decides the layout, once.
    function measureScreens() {
        if (isRunScreenOnce)
            return
        isRunScreenOnce = true
        var screens = Qt.application.screens
        if (screens.length > 0) {
            screenLowHeight = screens[0].height
            for (var i = 1; i < screens.length; ++i) {
                if (screens[i].height < screenLowHeight)
                    screenLowHeight = screens[i].height
            }
        }
        isShorterHeight = screenLowHeight < shorterHeightThreshold
        if (isFixedSize) {
            windowHeight = isShorterHeight ? 540 : 725
            centralLayoutHeight = isShorterHeight ? 460 : 600
            tableHeight = isShorterHeight ? 120 : 280
        }
    }

    function refreshFocusIndicator() {
        var item = mainWindow ? mainWindow.activeFocusItem : null
        var keyboard = quizControl.getWasLastInteractionKeyboard()
        focusIndicator.visible = isActiveFocusIndicatorVisible && keyboard && item !== null
        if (!item)
            return
        // The root covers the whole window, as the controls overlay does.
        var point = item.mapToItem(root, -4, -4)
        focusIndicator.x = point.x
        focusIndicator.y = point.y
        if (item.objectName === "cancelButton" || item.objectName === "nextButton") {
            focusIndicator.width = item.width + 8
            focusIndicator.height = 45
        } else {
            focusIndicator.width = item.width + 4
            focusIndicator.height = item.height
        }
    }

    function scrollTableToTop() {
        quizTable.contentY = 0
        quizTable.contentX = 0
    }

    Component.onCompleted: {
        measureScreens()
        createQuizRadio.checked = true
        createQuizRadio.forceActiveFocus()
        refreshFocusIndicator()
    }

    Connections {
        target: quizControl
        function onSetQuickStartQuizDefault() {
            createQuizRadio.checked = true
            root.scrollTableToTop()
        }
        function onGlobalAccessibilityChanged() {
            console.log("globalAccessibilityChanged")
        }
    }

    Connections {
        target: mainWindow
        function onBeforeSynchronizing() {
            root.refreshFocusIndicator()
        }
    }

    ButtonGroup {
        id: group
    }

    component ChoiceIndicator: Rectangle {
        property bool isOn: false
        property bool isHovered: false
        implicitWidth: 15
        implicitHeight: 15
        radius: 8
        border.width: isOn ? 5 : 1
        border.color: isOn ? "#1565C0" : "#666666"
        Rectangle {
            x: 5
            y: 5
            width: 5
            height: 5
            radius: 3
            color: (!parent.isOn && parent.isHovered) ? "#1565C0" : "#FFFFFF"
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.preferredWidth: root.width
            Layout.preferredHeight: 55
            color: "#497DF5"
            Text {
                anchors.centerIn: parent
                text: "Quiz Setup"
                color: "#FFFFFF"
                font.family: "Montserrat"
                font.pixelSize: 24
                font.weight: 500
            }
        }

        Rectangle {
            Layout.preferredWidth: root.width
            Layout.preferredHeight: 5
            color: "#2B55B1"
        }

        ColumnLayout {
            id: centralLayout
            Layout.preferredWidth: root.width - 60
            Layout.preferredHeight: root.centralLayoutHeight - 60
            Layout.margins: 30
            spacing: 0

            Text {
                Layout.fillWidth: true
                Layout.preferredHeight: 30
                horizontalAlignment: Text.AlignHCenter
                text: "Select the Quiz you would like to use."
                color: "#030D1A"
                font.family: "Montserrat"
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }

            Item { Layout.preferredHeight: 30 }

            // As wide as the table's box: narrower, its description ran past it.
            Rectangle {
                id: quickStartBox
                objectName: "quickStartBox"
                Layout.preferredWidth: root.width - 60
                Layout.preferredHeight: 106
                border.width: 1
                border.color: "#D8D8D8"

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 10
                    RowLayout {
                        spacing: 0
                        RadioButton {
                            id: createQuizRadio
                            objectName: "createQuizRadio"
                            Layout.leftMargin: 20
                            Layout.topMargin: 20
                            ButtonGroup.group: group
                            activeFocusOnTab: true
                            indicator: ChoiceIndicator {
                                isOn: createQuizRadio.checked
                                isHovered: createQuizRadio.hovered
                            }
                            onCheckedChanged: {
                                if (checked) {
                                    nextText.text = "Next"
                                    tableModel.setRowChecked(-1)
                                }
                            }
                        }
                        Text {
                            Layout.topMargin: 10
                            text: "Create a Quick Start Quiz"
                            color: "#030D1A"
                            font.family: "Open Sans"
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                    }
                    Text {
                        objectName: "quickStartDescription"
                        Layout.leftMargin: 50
                        // Whatever the font, it wraps inside the box rather than past it.
                        Layout.maximumWidth: quickStartBox.width - 50 - 10
                        wrapMode: Text.WordWrap
                        textFormat: Text.RichText
                        text: "Provide your students with a set of questions, and they can input their<br/>"
                              + "answers into Quorix. <i>(Supports multiple choice questions only.)</i>"
                        color: "#030D1A"
                        font.family: "Open Sans"
                        font.pixelSize: 12
                        font.weight: 400
                    }
                }
            }

            Item { Layout.preferredHeight: 30 }

            Rectangle {
                Layout.preferredWidth: root.width - 60
                Layout.preferredHeight: tableBlock.height + 2
                border.width: 1
                border.color: "#D8D8D8"

                Column {
                    id: tableBlock
                    x: 1
                    y: 1
                    width: parent.width - 2
                    height: root.tableHeight + 40
                    spacing: 0
                    topPadding: 1
                    clip: true

                    HorizontalHeaderView {
                        id: horizontalHeader
                        objectName: "horizontalHeader"
                        syncView: quizTable
                        x: quizTable.x
                        activeFocusOnTab: false
                        delegate: Rectangle {
                            implicitHeight: 40
                            color: "#E8E8E8"
                            Text {
                                anchors.left: column === 2 ? undefined : parent.left
                                anchors.right: column === 2 ? parent.right : undefined
                                topPadding: 11
                                rightPadding: 20
                                text: display === undefined ? "" : display
                                color: "#030D1A"
                                font.family: "Open Sans"
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                            }
                        }
                    }

                    TableView {
                        id: quizTable
                        objectName: "quizTable"
                        model: tableModel
                        implicitWidth: 478
                        width: 478
                        height: root.tableHeight
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.horizontalCenterOffset: 1
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        reuseItems: false
                        focus: true
                        columnWidthProvider: function (column) { return [55, 283, 140][column] }
                        rowHeightProvider: function (row) { return 69 }

                        onActiveFocusChanged: {
                            if (activeFocus && quizControl.getWasLastInteractionKeyboard()) {
                                tableModel.resetModel()
                                root.scrollTableToTop()
                            }
                        }

                        delegate: Rectangle {
                            id: cell
                            required property int row
                            required property int column
                            required property string quizName
                            required property string questions
                            required property string points
                            required property bool isChecked
                            implicitHeight: 69
                            color: row % 2 === 0 ? "#F8F8F8" : "#FFFFFF"

                            Rectangle {
                                width: parent.width
                                height: 1
                                color: "#D8D8D8"
                            }

                            RadioButton {
                                id: startQuizRadio
                                objectName: "startQuizRadio"
                                visible: cell.column === 0
                                enabled: cell.column === 0
                                anchors.fill: parent
                                anchors.topMargin: 26
                                anchors.rightMargin: 20
                                anchors.bottomMargin: 27
                                anchors.leftMargin: 20
                                ButtonGroup.group: cell.column === 0 ? group : null
                                checked: false
                                background: Rectangle { color: cell.color }
                                indicator: ChoiceIndicator {
                                    isOn: cell.isChecked
                                    isHovered: startQuizRadio.hovered
                                }
                                onCheckedChanged: {
                                    if (checked) {
                                        root.selectedQuiz = cell.row
                                        nextText.text = "Start Quiz"
                                        tableModel.setRowChecked(tableModel.index(cell.row, cell.column), cell.row)
                                    }
                                }
                                onActiveFocusChanged: {
                                    if (!activeFocus || !quizControl.getWasLastInteractionKeyboard())
                                        return
                                    if (cell.row > quizTable.rows - 1)
                                        return
                                    var point = mapToItem(quizTable, 0, 0)
                                    if (point.y + cell.height + 5 > quizTable.height) {
                                        quizTable.contentY += cell.height * (root.isShorterHeight ? 1.0 : 1.5)
                                    }
                                }
                            }

                            Column {
                                visible: cell.column === 1
                                anchors.fill: parent
                                spacing: 0
                                Item { width: 1; height: 14 }
                                Text {
                                    height: 20
                                    verticalAlignment: Text.AlignBottom
                                    text: cell.quizName
                                    color: "#030D1A"
                                    font.family: "Open Sans"
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                                Item { width: 1; height: 1 }
                                Text {
                                    height: 18
                                    topPadding: 1
                                    verticalAlignment: Text.AlignTop
                                    text: cell.questions
                                    color: "#666666"
                                    font.family: "Open Sans"
                                    font.pixelSize: 12
                                    font.weight: Font.Normal
                                }
                                Item { width: 1; height: 15 }
                            }

                            Text {
                                visible: cell.column === 2
                                anchors.right: parent.right
                                rightPadding: 20
                                topPadding: 24.5
                                text: cell.points
                                color: "#000000"
                                font.family: "Open Sans"
                                font.pixelSize: 14
                                font.weight: Font.Normal
                            }
                        }
                    }
                }
            }

            Item { Layout.fillHeight: true }
        }

        Rectangle {
            Layout.preferredWidth: root.width
            Layout.preferredHeight: 1
            color: "#D8D8D8"
        }

        Item {
            Layout.preferredWidth: root.width
            Layout.preferredHeight: 75

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 30
                spacing: 15

                Button {
                    id: cancelButton
                    objectName: "cancelButton"
                    topInset: 0
                    y: 20
                    topPadding: 5
                    rightPadding: 15
                    bottomPadding: 10
                    leftPadding: 15
                    flat: true
                    activeFocusOnTab: true
                    property color captionColor: (hovered || pressed) ? "#001A4B" : "#1565C0"
                    contentItem: Text {
                        text: "Cancel"
                        color: cancelButton.captionColor
                        font.family: "Open Sans"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        lineHeight: 15
                        lineHeightMode: Text.FixedHeight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitHeight: 35
                        radius: 5
                        color: "#FFFFFF"
                        border.width: 1
                        border.color: cancelButton.captionColor
                        layer.enabled: true
                        layer.effect: DropShadow {
                            verticalOffset: 2
                            color: cancelButton.captionColor
                        }
                    }
                    onClicked: quizControl.handleCancelClicked()
                }

                Button {
                    id: nextButton
                    objectName: "nextButton"
                    y: 20
                    topPadding: 5
                    rightPadding: 15
                    bottomPadding: 10
                    leftPadding: 15
                    flat: true
                    activeFocusOnTab: true
                    contentItem: Text {
                        id: nextText
                        objectName: "nextText"
                        text: "Next"
                        color: "#FFFFFF"
                        font.family: "Open Sans"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        lineHeight: 15
                        lineHeightMode: Text.FixedHeight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        implicitHeight: 35
                        radius: 5
                        color: (nextButton.hovered || nextButton.pressed) ? "#001A4B" : "#2e66ba"
                        border.width: 1
                        border.color: (nextButton.hovered || nextButton.pressed) ? "#001A4B" : "#1565C0"
                        layer.enabled: true
                        layer.effect: DropShadow {
                            verticalOffset: 2
                            color: "#001A4B"
                        }
                    }
                    onClicked: {
                        if (nextText.text === "Next")
                            quizControl.handleNextClicked()
                        else
                            quizControl.handleStartQuizClicked(root.selectedQuiz)
                    }
                }
            }
        }
    }

    Rectangle {
        id: focusIndicator
        objectName: "focusIndicator"
        z: 1000
        visible: false
        color: "transparent"
        border.width: 2
        border.color: "#0565c0"
        radius: 6
    }
}
