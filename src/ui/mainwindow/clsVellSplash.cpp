/*
 * Shows a splash picture with four rich-text labels, or slots, whose positions come from a table
 * selected by a layout letter. The constructor creates the labels and hands them to the grid once;
 * displaySplash later fills slots from the shared variables object and makes the widget visible.
 * Status texts take one of two paths: a message without a slot number goes to the base class,
 * while one with a slot number replaces that label's text. A link activated in a label leaves the
 * splash as linkInvoked.
 */
#include "ui/mainwindow/clsVellSplash.h"

#include "config/QuorixVariables.h"
#include "util/qxlog.h"

#include <QGridLayout>
#include <QLabel>

namespace {

struct SlotPlacement
{
    // False keeps the label out of the grid, and placeLabels then reads none of the other fields.
    bool inGrid;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    Qt::Alignment alignment;
};

struct Arrangement
{
    char letter;
    SlotPlacement placements[clsVellSplash::SLOT_COUNT];
};

constexpr Qt::Alignment kTopCentre = Qt::AlignTop | Qt::AlignHCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kBottomCentre = Qt::AlignBottom | Qt::AlignHCenter;
constexpr Qt::Alignment kTopLeft = Qt::AlignTop | Qt::AlignLeft;
constexpr Qt::Alignment kTopRight = Qt::AlignTop | Qt::AlignRight;
constexpr Qt::Alignment kBottomLeft = Qt::AlignBottom | Qt::AlignLeft;
constexpr Qt::Alignment kBottomRight = Qt::AlignBottom | Qt::AlignRight;

// Placements are listed in slot order on a grid of three rows and three columns. In 'T', slots 0
// and 1 take columns 0 and 2 of the top row, while slots 2 and 3 each span a whole row below. The
// 'X' entry must stay, because placeLabels falls back to it and does not check the second lookup.
const Arrangement kArrangements[] = {
    {'I',
     {{true, 0, 0, 1, 3, kTopCentre},
      {true, 1, 0, 1, 3, kCentre},
      {true, 2, 0, 1, 3, kBottomCentre},
      {false, 0, 0, 0, 0, {}}}},
    {'L',
     {{true, 0, 0, 1, 3, kTopCentre},
      {true, 1, 0, 1, 3, kCentre},
      {true, 2, 0, 1, 1, kBottomLeft},
      {true, 2, 2, 1, 1, kBottomRight}}},
    {'T',
     {{true, 0, 0, 1, 1, kTopLeft},
      {true, 0, 2, 1, 1, kTopRight},
      {true, 1, 0, 1, 3, kCentre},
      {true, 2, 0, 1, 3, kBottomCentre}}},
    {'X',
     {{true, 0, 0, 1, 1, kTopLeft},
      {true, 0, 2, 1, 1, kTopRight},
      {true, 2, 0, 1, 1, kBottomLeft},
      {true, 2, 2, 1, 1, kBottomLeft}}},
};

const Arrangement *arrangementFor(char letter)
{
    for (const auto &a : kArrangements) {
        if (a.letter == letter)
            return &a;
    }
    return nullptr;
}

// The single quotes are part of the value, since it is inserted directly after style= in the span
// markup.
const QString kVersionStyle = QStringLiteral("'color: #616366; font-size: 13px; font-face: OpenSans;'");
const QString kNoticeStyle = QStringLiteral("'color: #FFFFFF; font-size: 10px; font-face: OpenSans-Semibold'");

} // namespace

clsVellSplash::clsVellSplash(QuorixVariables *variables, const QPixmap &pixmap, char layoutLetter)
    : QSplashScreen(pixmap)
    , m_variables(variables)
    , m_layoutLetter(layoutLetter)
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("slot%1").arg(slot));
        label->setTextFormat(Qt::RichText);
        connect(label, &QLabel::linkActivated, this, &clsVellSplash::onLabelLink);
        m_slotLabels[slot] = label;
    }
    m_layout = new QGridLayout;
    // Needs both the grid and all four labels to exist; setLayout then gives the grid to the
    // splash, which owns it from there on.
    placeLabels();
    setLayout(m_layout);
}

clsVellSplash::~clsVellSplash()
{
    for (QLabel *&label : m_slotLabels) {
        // Deleting a child widget detaches it from its parent, so the base destructor does not
        // delete it again.
        delete label;
        label = nullptr;
    }
}

void clsVellSplash::placeLabels()
{
    const Arrangement *arrangement = arrangementFor(m_layoutLetter);
    if (!arrangement) {
        qCDebug(qxCategory) << "Unexpected layout mapping:" << m_layoutLetter << "- forcing to X";
        m_layoutLetter = 'X';
        arrangement = arrangementFor(m_layoutLetter);
    }
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const SlotPlacement &p = arrangement->placements[slot];
        if (p.inGrid)
            m_layout->addWidget(m_slotLabels[slot], p.row, p.column, p.rowSpan, p.columnSpan, p.alignment);
    }
}

void clsVellSplash::displaySplash()
{
    // m_variables must not be null here. The search covers the joined text and is case-sensitive:
    // "TEST" with version "4.2" puts "TEST v4.2" in slot 0, while "PROD v4.2" leaves slot 0
    // untouched.
    const QString envVersion = m_variables->Environment + QStringLiteral(" v") + m_variables->versionString;
    if (!envVersion.contains(QLatin1String("PROD")))
        m_slotLabels[0]->setText(envVersion);

    // Both values go in with one arg call, so a percent sign inside one of them is not taken for a
    // placeholder.
    const QString versionStr =
        QStringLiteral("<span style=%1>Version %2</span>").arg(kVersionStyle, m_variables->versionString);
    qCDebug(qxCategory).noquote() << QStringLiteral("verisonStr=%1").arg(versionStr);
    m_slotLabels[1]->setText(versionStr);

    const QString notice = QStringLiteral("<span style=%1>\u00A9 2011-%2 %3. All rights reserved.</span>")
                               .arg(kNoticeStyle, m_variables->ReleaseYear, m_variables->OrganizationName);
    qCDebug(qxCategory).noquote() << notice;
    m_slotLabels[3]->setText(notice);

    show();
}

void clsVellSplash::showMessage(const QString &message, int alignment, const QColor &color)
{
    QSplashScreen::showMessage(message, alignment, color);
}

void clsVellSplash::showMessage(int slot, const QString &message, int alignment, const QColor &color)
{
    // The label's own markup decides colour and placement.
    Q_UNUSED(alignment);
    Q_UNUSED(color);
    // Valid slots are 0 to 3; for other numbers the message is dropped before the label array is
    // read.
    if (slot < 0 || slot >= SLOT_COUNT)
        return;
    qCDebug(qxCategory).noquote() << QStringLiteral("slot=%1, msgText=%2").arg(slot).arg(message);
    m_slotLabels[slot]->setText(message);
}

void clsVellSplash::finish(QWidget *mainWin)
{
    QSplashScreen::finish(mainWin);
}

void clsVellSplash::onLabelLink(const QString &link)
{
    emit linkInvoked(link);
}
