/*
 * Builds a static page with a picture above two messages, all in the constructor. One column
 * layout stacks them, and stretching spacers at its top and bottom keep the group in the middle of
 * the height.
 */
#include "ui/customcontrols/clsEmptyPollingResultsView.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>

const QString clsEmptyPollingResultsView::TEXT_NO_POLL_LABEL = QObject::tr("You haven't run any poll questions yet.");
// The line break splits this message in two, as the label has no word wrap turned on.
const QString clsEmptyPollingResultsView::TEXT_CAN_POLL_LABEL =
    QObject::tr("You can start a question now by clicking the start \n button in the Polling toolbar.");

clsEmptyPollingResultsView::clsEmptyPollingResultsView(QWidget *parent)
    : QWidget(parent)
{
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);

    // Made without a parent: addLayout() below puts it under the grid.
    m_columnLayout = new QVBoxLayout();
    m_columnLayout->setSpacing(0);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    // The alignment does not pin the column to its smallest size, because its expanding spacers
    // let it fill the cell.
    m_gridLayout->addLayout(m_columnLayout, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    m_gridLayout->setColumnStretch(0, 1);
    m_gridLayout->setColumnStretch(1, 0);
    m_gridLayout->setRowStretch(0, 1);
    m_gridLayout->setRowStretch(1, 0);

    m_labelNoPoll = new QLabel(TEXT_NO_POLL_LABEL, this);
    m_labelNoPoll->setAlignment(Qt::AlignCenter);
    m_labelNoPoll->setStyleSheet(QStringLiteral("QLabel { font-size: 20px;font-family: Montserrat;color: #001A4B;}"));

    m_labelCanPoll = new QLabel(TEXT_CAN_POLL_LABEL, this);
    m_labelCanPoll->setAlignment(Qt::AlignCenter);
    m_labelCanPoll->setStyleSheet(QStringLiteral("QLabel { font-size: 16px;font-family: Open Sans;color: #4A4A4A; }"));

    m_labelImage = new QLabel(this);
    // A picture that fails to load gives a null pixmap, and the label then shows nothing.
    m_labelImage->setPixmap(QPixmap(QString::fromLatin1(IMAGE_PATH)));

    // The top and bottom spacers share the spare height equally: with 100 pixels left for them,
    // each takes 50. The two between them are fixed at 25 and 10, so the gaps inside the group do
    // not grow with the window.
    m_spacerTop = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_spacerAfterImage = new QSpacerItem(40, 25, QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spacerBetweenTexts = new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spacerBottom = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The order of these calls is the order on screen from top to bottom. The column takes over
    // the spacers, while the labels remain children of this widget.
    m_columnLayout->addItem(m_spacerTop);
    m_columnLayout->addWidget(m_labelImage, 0, Qt::AlignCenter);
    m_columnLayout->addItem(m_spacerAfterImage);
    m_columnLayout->addWidget(m_labelNoPoll);
    m_columnLayout->addItem(m_spacerBetweenTexts);
    m_columnLayout->addWidget(m_labelCanPoll);
    m_columnLayout->addItem(m_spacerBottom);
}

clsEmptyPollingResultsView::~clsEmptyPollingResultsView()
{
    // The layouts own the spacers; the widget's own teardown deletes the
    // layouts first and drops these pending deletes with them.
    m_gridLayout->deleteLater();
    m_columnLayout->deleteLater();
}
