/*
 * Lays a notice about screen sharing over the quiz results, with a button that hides the cover and
 * brings the results panel up. The constructor builds everything in stages, and fillLayouts comes
 * last because it joins the spacers, layouts and widgets made by the others. The results window is
 * resolved once, at construction; if it does not match the requested kind, the button has no
 * effect. Size grippers line the right and bottom edges and are handed out by getGripper.
 */
#include "ui/results/clsQuizCoverScreen.h"

#include "ui/results/IQuizCoverOwner.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

const QString clsQuizCoverScreen::TEXT_SHARING_LABEL =
    QCoreApplication::translate("QObject", "You may be sharing your screen, do you want to view the results?");
// The doubled ampersand shows as one and sets no mnemonic.
const QString clsQuizCoverScreen::TEXT_VIEW_BUTTON = QCoreApplication::translate("QObject", "View Answers && Results");

namespace {
const char *const kQuizCoverLabelStyle =
    "QLabel { font-size: 20px;font-family: Montserrat;font-weight: 500;color: #030D1A;opacity: 100%; }";
// The order of the rules matters, because of equally specific ones Qt applies the last that
// matches. Hover therefore wins over :active, which matches while the window is active, and the
// disabled look wins over both.
const char *const kQuizCoverButtonStyle =
    "QPushButton { font-family: Open Sans;font-weight: 600;font-size: 14px;line-height: 14px;border-radius: 6px;"
    "height: 30px;color: #FFFFFF;background: #1565C0;border: none;padding: 0px 15px 0px 15px;} "
    "QPushButton:active {background: #1565C0;} QPushButton:hover {background: #001A4B;} "
    "QPushButton:disabled {background: #EBECED;}";
} // namespace

clsQuizCoverScreen::clsQuizCoverScreen(QWidget * /*pollingOwner*/, QWidget *parent, bool /*unusedFlag*/,
                                       QWidget *quizOwner, bool secondGeneration, int kind)
    : QWidget(parent)
{
    createSpacers();
    m_isShown = false;
    // Kind 1 takes precedence over the flag: with kind 1 and secondGeneration true, the window
    // must report itself as pre-authored and not as second-generation. A mismatch gives null,
    // which viewButtonClicked checks for.
    m_quizResultsWindow = IQuizCoverOwner::resolve(quizOwner, secondGeneration, kind);
    createLayouts();
    createGrippers();
    createContents();
    fillLayouts();
    connect(m_viewButton, &QPushButton::clicked, this, &clsQuizCoverScreen::viewButtonClicked);
}

// Spacers have no parent, so nothing owns them until fillLayouts hands them to a layout, which
// then deletes them. The fixed top spacer sets the distance above the text, while the expanding
// one at the bottom takes up spare height.
void clsQuizCoverScreen::createSpacers()
{
    m_topSpacer = new QSpacerItem(40, 50, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_labelSpacer = new QSpacerItem(40, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_bottomSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_buttonLeftSpacer = new QSpacerItem(20, 2, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_buttonRightSpacer = new QSpacerItem(20, 2, QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void clsQuizCoverScreen::createLayouts()
{
    // Passing this installs the grid as the cover's layout. The other two are made without a
    // parent and gain an owner once they are added to a layout.
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_verticalLayout = new QVBoxLayout();
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(100, 0, 100, 0);
    m_buttonLayout = new QHBoxLayout();
    m_buttonLayout->setSpacing(0);
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->addLayout(m_verticalLayout, 0, 0, Qt::AlignLeft | Qt::AlignTop);
}

// Fills the edge cells of a 2 x 2 grid whose cell 0,0 holds the contents: right gripper at 0,1,
// bottom one at 1,0, corner at 1,1. Needs the grid from createLayouts.
void clsQuizCoverScreen::createGrippers()
{
    m_rightGripper = new clsVellSizeGripper(SizeGripperTypes::GRIPPER_RIGHT, this);
    m_rightGripper->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_gridLayout->addWidget(m_rightGripper, 0, 1);
    m_bottomGripper = new clsVellSizeGripper(SizeGripperTypes::GRIPPER_BOTTOM, this);
    m_bottomGripper->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_gridLayout->addWidget(m_bottomGripper, 1, 0);
    m_cornerGripper = new clsVellSizeGripper(SizeGripperTypes::GRIPPER_CORNER, this);
    m_cornerGripper->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_gridLayout->addWidget(m_cornerGripper, 1, 1);
    // Spare space goes to the contents cell alone, so the gripper strips keep their thickness when
    // the cover grows.
    m_gridLayout->setColumnStretch(0, 1);
    m_gridLayout->setColumnStretch(1, 0);
    m_gridLayout->setRowStretch(0, 1);
    m_gridLayout->setRowStretch(1, 0);
}

void clsQuizCoverScreen::createContents()
{
    m_sharingLabel = new QLabel(TEXT_SHARING_LABEL, this);
    m_sharingLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Lets the long sentence break into lines instead of forcing the cover to be as wide as the
    // text.
    m_sharingLabel->setWordWrap(true);
    m_sharingLabel->setStyleSheet(QString::fromLatin1(kQuizCoverLabelStyle));
    m_viewButton = new QPushButton(TEXT_VIEW_BUTTON, this);
    m_viewButton->setStyleSheet(QString::fromLatin1(kQuizCoverButtonStyle));
}

void clsQuizCoverScreen::fillLayouts()
{
    // Equal expanding spacers on both sides centre the button: in a row of 300 pixels a 160 pixel
    // button gets 70 on either side.
    m_buttonLayout->addItem(m_buttonLeftSpacer);
    m_buttonLayout->addWidget(m_viewButton);
    m_buttonLayout->addItem(m_buttonRightSpacer);
    // Items appear from top to bottom in the order they are added here.
    m_verticalLayout->addItem(m_topSpacer);
    m_verticalLayout->addWidget(m_sharingLabel);
    m_verticalLayout->addItem(m_labelSpacer);
    m_verticalLayout->addLayout(m_buttonLayout);
    m_verticalLayout->addItem(m_bottomSpacer);
}

void clsQuizCoverScreen::showCover()
{
    show();
    m_isShown = true;
}

void clsQuizCoverScreen::hideCover()
{
    hide();
    m_isShown = false;
}

QWidget *clsQuizCoverScreen::getGripper(SizeGripperTypes::_GripperType gripperType)
{
    switch (gripperType) {
    case SizeGripperTypes::GRIPPER_RIGHT:
        return m_rightGripper;
    case SizeGripperTypes::GRIPPER_BOTTOM:
        return m_bottomGripper;
    case SizeGripperTypes::GRIPPER_CORNER:
        return m_cornerGripper;
    }
    // Reached for a value outside the three cases. It is logged and answered with the corner
    // gripper, so callers need not handle null.
    qWarning() << "getGripper"
               << "unexpected value" << int(gripperType);
    return m_cornerGripper;
}

void clsQuizCoverScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

void clsQuizCoverScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void clsQuizCoverScreen::viewButtonClicked()
{
    // Without a known window there is no results panel to bring up, so the
    // cover stays.
    if (m_quizResultsWindow == nullptr)
        return;
    // The cover goes first, so the window brings its panel up with nothing left on top of it.
    hide();
    m_quizResultsWindow->showContentsView(true);
}
