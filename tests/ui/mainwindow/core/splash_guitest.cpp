/*
 * Checks how the splash window arranges its four text slots, what it writes into them, and how it
 * passes on link clicks and closes. A splash is built from a set of variables, a picture and a
 * layout letter; the letter fixes the grid cells, and displaySplash() later fills the slots from
 * the variables. The tests reach the slots as child labels found by object name, so they depend on
 * those names as well as on the text. Log lines captured during construction and display serve as
 * a second witness.
 */
#include "config/QuorixVariables.h"
#include "ui/mainwindow/clsVellSplash.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QWidget>

namespace {

const QString kSplashPicture = QStringLiteral(":/resources/images/splash_screen.png");

// Labels are found by object name, "slot0" to "slot3". The result is null when no child has that
// name, and most callers dereference it unchecked, so a renamed label crashes these tests instead
// of failing them.
QLabel *slotLabel(const QWidget &splash, int slot)
{
    return splash.findChild<QLabel *>(QStringLiteral("slot%1").arg(slot));
}

// Each test gets a new fixture, so variables changed by one test don't reach the next. The picture
// is a member and not a file-level constant because a QPixmap needs the application object to
// exist first.
class Splash : public ::testing::Test
{
protected:
    QuorixVariables m_vars;
    QPixmap m_picture{kSplashPicture};
};

} // namespace

TEST_F(Splash, PictureIsAnEmbeddedResource)
{
    ASSERT_FALSE(m_picture.isNull());
    EXPECT_GT(m_picture.width(), 0);
}

TEST_F(Splash, LettersPlaceTheSlotsInTheGrid)
{
    // The first four fields match what QGridLayout::getItemPosition() reports; the alignment is
    // read separately from the layout item.
    struct Cell
    {
        int row, column, rowSpan, columnSpan;
        Qt::Alignment alignment;
    };
    // A negative row marks a slot that the letter leaves out of the grid.
    const Cell none{-1, -1, -1, -1, {}};
    const Qt::Alignment topCentre = Qt::AlignTop | Qt::AlignHCenter;
    const Qt::Alignment bottomCentre = Qt::AlignBottom | Qt::AlignHCenter;
    const Qt::Alignment topLeft = Qt::AlignTop | Qt::AlignLeft;
    const Qt::Alignment topRight = Qt::AlignTop | Qt::AlignRight;
    const Qt::Alignment bottomLeft = Qt::AlignBottom | Qt::AlignLeft;
    const Qt::Alignment bottomRight = Qt::AlignBottom | Qt::AlignRight;
    const Cell xCells[4] = {
        {0, 0, 1, 1, topLeft}, {0, 2, 1, 1, topRight}, {2, 0, 1, 1, bottomLeft}, {2, 2, 1, 1, bottomLeft}};
    // One row per letter, with cells indexed by slot. For 'T', slot 3 sits at row 2, column 0 and
    // spans all three columns, centred at the bottom. Letters are case-sensitive: 't' is not 'T'
    // but an unknown letter, so like 'Q' it is logged and gets the cells of 'X'.
    const struct
    {
        char letter;
        Cell cells[4];
        bool forced;
    } rows[] = {
        {'I', {{0, 0, 1, 3, topCentre}, {1, 0, 1, 3, Qt::AlignCenter}, {2, 0, 1, 3, bottomCentre}, none}, false},
        {'L',
         {{0, 0, 1, 3, topCentre}, {1, 0, 1, 3, Qt::AlignCenter}, {2, 0, 1, 1, bottomLeft}, {2, 2, 1, 1, bottomRight}},
         false},
        {'T',
         {{0, 0, 1, 1, topLeft}, {0, 2, 1, 1, topRight}, {1, 0, 1, 3, Qt::AlignCenter}, {2, 0, 1, 3, bottomCentre}},
         false},
        {'X', {xCells[0], xCells[1], xCells[2], xCells[3]}, false},
        {'Q', {xCells[0], xCells[1], xCells[2], xCells[3]}, true},
        {'t', {xCells[0], xCells[1], xCells[2], xCells[3]}, true},
    };
    for (const auto &r : rows) {
        // Must exist before the splash, because the forced-layout message is logged while the
        // splash is being constructed.
        LogCapture capture;
        clsVellSplash splash(&m_vars, m_picture, r.letter);
        const bool forced = capture.lines().contains(
            QStringLiteral("Unexpected layout mapping: %1 - forcing to X").arg(QLatin1Char(r.letter)));
        EXPECT_EQ(forced, r.forced) << r.letter << qPrintable(capture.lines().join(QLatin1Char('|')));

        auto *grid = qobject_cast<QGridLayout *>(splash.layout());
        ASSERT_NE(grid, nullptr) << r.letter;
        for (int slot = 0; slot < 4; ++slot) {
            QLabel *label = slotLabel(splash, slot);
            ASSERT_NE(label, nullptr);
            const Cell &want = r.cells[slot];
            const int index = grid->indexOf(label);
            // A slot outside the grid has no layout item, so indexOf() gives -1 and the position
            // checks below can't be run on it. No layout moves its label, which therefore stays at
            // the parent's origin.
            if (want.row < 0) {
                EXPECT_EQ(index, -1) << r.letter << slot;
                EXPECT_EQ(label->pos(), QPoint(0, 0)) << r.letter << slot;
                continue;
            }
            ASSERT_GE(index, 0) << r.letter << slot;
            Cell got{};
            grid->getItemPosition(index, &got.row, &got.column, &got.rowSpan, &got.columnSpan);
            EXPECT_EQ(got.row, want.row) << r.letter << slot;
            EXPECT_EQ(got.column, want.column) << r.letter << slot;
            EXPECT_EQ(got.rowSpan, want.rowSpan) << r.letter << slot;
            EXPECT_EQ(got.columnSpan, want.columnSpan) << r.letter << slot;
            EXPECT_EQ(grid->itemAt(index)->alignment(), want.alignment) << r.letter << slot;
        }
    }
}

TEST_F(Splash, SlotMessagesLandInTheirLabelOnly)
{
    clsVellSplash splash(&m_vars, m_picture, 'T');
    for (int slot = 0; slot < 4; ++slot) {
        // A new capture for each slot keeps earlier messages out, so the comparison below also
        // proves that exactly one line is logged per call.
        LogCapture capture;
        const QString text = QStringLiteral("<b>message %1</b>").arg(slot);
        splash.showMessage(slot, text, Qt::AlignRight, Qt::red);
        EXPECT_EQ(slotLabel(splash, slot)->text(), text);
        EXPECT_EQ(capture.lines(), QStringList{QStringLiteral("slot=%1, msgText=%2").arg(slot).arg(text)});
    }
    // Numbers just past either end, and one far beyond, must be ignored without a log line, and
    // the four texts set above must survive. With slot 4, for example, slot 3 still reads "message
    // 3".
    for (int slot : {4, -1, 100}) {
        LogCapture capture;
        splash.showMessage(slot, QStringLiteral("stray"));
        EXPECT_TRUE(capture.lines().isEmpty()) << slot;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(slotLabel(splash, s)->text(), QStringLiteral("<b>message %1</b>").arg(s)) << slot;
    }

    // The overload without a slot number sets the splash's own message, which message() returns.
    splash.showMessage(QStringLiteral("Loading courses"), Qt::AlignBottom, Qt::white);
    EXPECT_EQ(splash.message(), QStringLiteral("Loading courses"));
}

// The variables are left at their defaults here, which give version 8.1.0 and the year 2026. Slot
// 0 stays empty, unlike in the QA case below, where it shows the environment name and version.
TEST_F(Splash, ProductionDisplayShowsVersionAndNoticeOnly)
{
    clsVellSplash splash(&m_vars, m_picture, 'T');
    LogCapture capture;
    splash.displaySplash();

    const QString version =
        QStringLiteral("<span style='color: #616366; font-size: 13px; font-face: OpenSans;'>Version 8.1.0</span>");
    EXPECT_TRUE(slotLabel(splash, 0)->text().isEmpty());
    EXPECT_EQ(slotLabel(splash, 1)->text(), version);
    EXPECT_TRUE(slotLabel(splash, 2)->text().isEmpty());
    const QString notice = slotLabel(splash, 3)->text();
    EXPECT_TRUE(notice.startsWith(
        QStringLiteral("<span style='color: #FFFFFF; font-size: 10px; font-face: OpenSans-Semibold'>")))
        << qPrintable(notice);
    // The notice holds a range of years ending in the release year. The first year is left open,
    // and the word boundary rejects a longer number such as 20261.
    EXPECT_TRUE(notice.contains(QRegularExpression(QStringLiteral("\\d{4}-2026\\b")))) << qPrintable(notice);
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(slotLabel(splash, s)->text().contains(QLatin1String("href"))) << s;

    EXPECT_TRUE(capture.lines().contains(QStringLiteral("verisonStr=%1").arg(version)))
        << qPrintable(capture.lines().join(QLatin1Char('|')));
    EXPECT_TRUE(splash.isVisible());
}

// The variables are changed before the splash is built. The environment and version together give
// "QA v8.2.5" in slot 0, while the version alone goes to slot 1 and the release year ends the
// range in slot 3.
TEST_F(Splash, OtherEnvironmentsShowTheirNameAndTheReleaseYear)
{
    m_vars.Environment = QStringLiteral("QA");
    m_vars.versionString = QStringLiteral("8.2.5");
    m_vars.ReleaseYear = QStringLiteral("2031");
    clsVellSplash splash(&m_vars, m_picture, 'T');
    splash.displaySplash();

    EXPECT_EQ(slotLabel(splash, 0)->text(), QStringLiteral("QA v8.2.5"));
    EXPECT_TRUE(slotLabel(splash, 1)->text().contains(QLatin1String(">Version 8.2.5<")));
    EXPECT_TRUE(slotLabel(splash, 3)->text().contains(QRegularExpression(QStringLiteral("\\d{4}-2031\\b"))));
}

TEST_F(Splash, DebugLinkIsPassedOn)
{
    clsVellSplash splash(&m_vars, m_picture, 'T');
    splash.showMessage(0, QStringLiteral("QA v8.1.0 <a href=\"dbg\" style='decoration:none; font-size:8pt;'>*</a>"));
    QSignalSpy spy(&splash, &clsVellSplash::linkInvoked);

    // The label signal is emitted directly, so no mouse click has to hit the link. Slot 3 holds no
    // link at this point, yet its signal must be forwarded too, giving two signals that each carry
    // the link's target.
    for (int slot : {0, 3})
        emit slotLabel(splash, slot)->linkActivated(QStringLiteral("dbg"));

    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("dbg"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("dbg"));
}

TEST_F(Splash, FinishClosesOnceTheMainWindowIsShown)
{
    clsVellSplash splash(&m_vars, m_picture, 'T');
    splash.displaySplash();
    ASSERT_TRUE(splash.isVisible());

    QWidget mainWindow;
    mainWindow.resize(200, 100);
    mainWindow.show();
    // The main window is already shown, and no events are processed between this call and the
    // check, so the splash must be closed by the time finish() returns.
    splash.finish(&mainWindow);
    EXPECT_FALSE(splash.isVisible());
}
