#pragma once

#include <QString>
#include <QWidget>

#include "ui/customcontrols/clsVellSizeGripper.h"

class IQuizCoverOwner;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPaintEvent;
class QPushButton;
class QResizeEvent;
class QSpacerItem;
class QVBoxLayout;

// Stands in a quiz results window in place of the results panel, so answers
// stay out of sight while the instructor's screen may be shared.
class clsQuizCoverScreen : public QWidget
{
    Q_OBJECT

public:
    static const QString TEXT_SHARING_LABEL;
    static const QString TEXT_VIEW_BUTTON;

    // pollingOwner and the first flag are accepted for the windows' call shape
    // and not used.
    clsQuizCoverScreen(QWidget *pollingOwner, QWidget *parent, bool unusedFlag, QWidget *quizOwner,
                       bool secondGeneration, int kind);

    void showCover();
    void hideCover();
    bool isShown() const { return m_isShown; }

    QWidget *getGripper(SizeGripperTypes::_GripperType gripperType);

    IQuizCoverOwner *quizResultsWindow() const { return m_quizResultsWindow; }
    QLabel *sharingLabel() const { return m_sharingLabel; }
    QPushButton *viewButton() const { return m_viewButton; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void viewButtonClicked();

private:
    void createSpacers();
    void createLayouts();
    void createGrippers();
    void createContents();
    void fillLayouts();

    IQuizCoverOwner *m_quizResultsWindow = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QVBoxLayout *m_verticalLayout = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;
    QSpacerItem *m_topSpacer = nullptr;
    QSpacerItem *m_labelSpacer = nullptr;
    QSpacerItem *m_bottomSpacer = nullptr;
    QSpacerItem *m_buttonLeftSpacer = nullptr;
    QSpacerItem *m_buttonRightSpacer = nullptr;
    clsVellSizeGripper *m_rightGripper = nullptr;
    clsVellSizeGripper *m_bottomGripper = nullptr;
    clsVellSizeGripper *m_cornerGripper = nullptr;
    QLabel *m_sharingLabel = nullptr;
    QPushButton *m_viewButton = nullptr;
    bool m_isShown = false;
};
