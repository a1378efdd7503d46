/*
 * Keeps a column of question rows laid out, painted, scrolled and selected. setQuestionDataList
 * filters the caller's list into m_shownQuestions, and handleRebuildHitRects turns the row count
 * and scroll offset into one rectangle per row. Painting, clicks and makeItemVisible read those
 * rectangles, so a new offset or row count has no effect on them until the rebuild has run.
 * Inside, a row is a zero-based index with -1 for no selection, while the signals carry a
 * one-based number with 0 for none. The rectangles sit behind a non-recursive mutex, so scroll bar
 * calls and signals, which can re-enter this code, are made with it released.
 */
#include "ui/results/clsVellQuestionListView.h"

#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QMutexLocker>
#include <QPaintEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <algorithm>

#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/results/IClsQuizResultsWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

const QColor clsVellQuestionListView::SELECTION_FRAME_COLOR = QColor(0x56, 0x82, 0xf0);
const QColor clsVellQuestionListView::UNSELECTED_FRAME_COLOR = QColor(0xb1, 0xb3, 0xb2);

namespace {

// Serves both as the font size before the first paint and as the fallback when the toolbar yields
// no usable size.
constexpr int kQuestionListDefaultFontSize = 12;
// Gap kept between a row scrolled into view and the edge of the view.
constexpr int kQuestionListTopScrollMargin = 12;
constexpr int kQuestionListBottomScrollMargin = 44;
// Pitch added below a frame: caption box and gap (thumbnail layout) or gap (compact rows).
constexpr int kQuestionListThumbnailGap = 24;
constexpr int kQuestionListCompactGap = 3;
constexpr int kQuestionListCompactRowHeight = 54;

struct QuestionListButtonDef
{
    const char *name;
    const char *enabledImage;
    const char *disabledImage;
    const char *hoverImage;
    int x;
};

// The constructor gives each entry a 22 pixel wide button at its x. Plus covers 20 to 41 and minus
// starts at 49, which leaves 7 clear pixels between them.
const QuestionListButtonDef kQuestionListButtons[] = {
    {"plus", "images/enabled/q-plus", "images/disabled/q-plus", "images/hover/q-plus", 20},
    {"minus", "images/enabled/q-minus", "images/disabled/q-minus", "images/hover/q-minus", 49},
};

IMainToolbarWindow *questionListActiveToolbar()
{
    return IMainToolbarWindow::active();
}

// Gives null when there is no active toolbar or it has no theme manager, so callers test the
// result before use.
clsVellTheme *questionListCurrentTheme()
{
    IMainToolbarWindow *toolbar = questionListActiveToolbar();
    clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
    return themes ? themes->getCurrent() : nullptr;
}

QString questionListResource(const QString &key)
{
    clsVellTheme *theme = questionListCurrentTheme();
    return theme ? theme->getResource(key) : QString();
}

int questionListFontSize()
{
    // All 13 slots start at the default because only slot 10 is read back. With no toolbar, or a
    // slot left unwritten, the result is 12. The test for a positive value keeps a zero or
    // negative size out of QFont, which needs a size above zero.
    int sizes[13];
    std::fill(std::begin(sizes), std::end(sizes), kQuestionListDefaultFontSize);
    if (IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton) {
        toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                          sizes[6], sizes[7], sizes[8], sizes[9], sizes[10], sizes[11],
                                                          sizes[12]);
    }
    return sizes[10] > 0 ? sizes[10] : kQuestionListDefaultFontSize;
}

} // namespace

clsVellQuestionListView::clsVellQuestionListView(QWidget *parent, bool isQuiz, QWidget *quizResultsWindow,
                                                 bool isQuizV2, int quizKind)
    : QWidget(parent)
    , m_font(QStringLiteral("Open Sans"), kQuestionListDefaultFontSize, 400)
    , m_boldFont(QStringLiteral("Open Sans"), kQuestionListDefaultFontSize, 700)
    , m_isQuiz(isQuiz)
    , m_isQuizV2(isQuizV2)
    , m_quizKind(quizKind)
{
    // The window arrives as a plain QWidget and the cast picks its interface from the two quiz
    // arguments, so these must describe the window that is really passed.
    m_quizResultsWindow = IClsQuizResultsWindow::dynamicCastQuizResultsWindow(quizResultsWindow, isQuizV2, quizKind);

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setValue(0);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &clsVellQuestionListView::handleScrollValueChanged);

    // The SVG sources are looked up once, here. Without a theme the renderers get an empty name
    // and stay invalid, which is why paintRow asks isValid() before it draws with them.
    m_anonymousRenderer = new QSvgRenderer(questionListResource(QStringLiteral("images/anonymous")), this);
    m_correctCheckRenderer =
        new QSvgRenderer(questionListResource(QStringLiteral("images/correct-answer-check")), this);

    // Arrow keys reach the list through the toolbar's signals and not through key events of this
    // widget. If no toolbar is active at construction, these connections are not made later.
    if (IMainToolbarWindow *toolbar = questionListActiveToolbar()) {
        connect(toolbar, &IMainToolbarWindow::on_keyDownArrow, this, &clsVellQuestionListView::handleKeyDownArrow);
        connect(toolbar, &IMainToolbarWindow::on_keyUpArrow, this, &clsVellQuestionListView::handleKeyUpArrow);
    }

    setFocusPolicy(Qt::WheelFocus);

    for (const QuestionListButtonDef &def : kQuestionListButtons) {
        const QString name = QString::fromLatin1(def.name);
        clsSvgActionButton *button =
            makeActionButton(QStringLiteral("QUESTIONLISTVIEW"), name, QString::fromLatin1(def.enabledImage),
                             QString::fromLatin1(def.disabledImage), QString::fromLatin1(def.hoverImage));
        button->setEnabled(true);
        // The same key, such as QUESTIONLISTVIEW.plus, indexes m_buttons, m_buttonRects and
        // m_floatLeft. updateButtonLayout joins the three maps on it, so a button needs both calls
        // below to be placed.
        const QString key = QStringLiteral("QUESTIONLISTVIEW.") + name;
        addActionButton(key, button, QRect(def.x, 0, 22, PLUS_MINUS_BAR_HEIGHT));
        setFloatLeft(key, def.x);
        // Any name other than plus lands in m_minusButton, so a further table entry would need its
        // own branch here.
        if (name == QLatin1String("plus"))
            m_plusButton = button;
        else
            m_minusButton = button;
    }

    initializeColors();

    // Each kind of request has its own manager, so each finished handler receives replies of one
    // kind and need not tell them apart.
    m_quizUpdateNetworkManager = new BoundedNetworkAccessManager(this);
    connect(m_quizUpdateNetworkManager, &QNetworkAccessManager::finished, this,
            &clsVellQuestionListView::handleQuizUpdateNetworkRequestCompleted);
    m_allQuestionsNetworkManager = new BoundedNetworkAccessManager(this);
    connect(m_allQuestionsNetworkManager, &QNetworkAccessManager::finished, this,
            &clsVellQuestionListView::handleGetAllQuestionsNetworkRequestCompleted);
}

clsVellQuestionListView::~clsVellQuestionListView()
{
    // deleteLater only posts an event. Buttons that are still children are deleted by the QWidget
    // destructor right after this one, and Qt drops the posted event with them, so nothing is
    // deleted twice.
    for (clsSvgActionButton *button : std::as_const(m_buttons))
        button->deleteLater();
}

int clsVellQuestionListView::listWidth()
{
    // The 56 pixels hold the outer margin of 12, the 14 by which a frame exceeds its thumbnail,
    // the scroll bar's 18 plus 1 at the right edge, and 11 clear pixels between frame and scroll
    // bar.
    return clsQuestionResults::THUMBNAIL_WIDTH + 56;
}

void clsVellQuestionListView::initializeColors()
{
    if (clsVellTheme *theme = questionListCurrentTheme())
        m_barColor = theme->getColor(QStringLiteral("questionlistview/plusminus/results/background"));
}

bool clsVellQuestionListView::usesThumbnailLayout() const
{
    // Outside the quiz windows the rows are thumbnails whatever the display mode. In a quiz, kind
    // 1 together with mode 1 is the one combination that shows them, and every other gives compact
    // rows.
    return !m_isQuiz || (m_quizKind == 1 && m_displayMode == 1);
}

bool clsVellQuestionListView::hasPlusMinusBar() const
{
    return m_isQuiz && !m_isQuizV2;
}

int clsVellQuestionListView::visibleHeightFor(int height) const
{
    if (!hasPlusMinusBar())
        return height;
    // Keeps the result from going negative in a very low widget: with the bar's 42 pixels, a
    // height of 42 or less gives 0, 43 gives 1 and 500 gives 458.
    return height < PLUS_MINUS_BAR_HEIGHT + 1 ? 0 : height - PLUS_MINUS_BAR_HEIGHT;
}

QList<QRect> clsVellQuestionListView::hitRects() const
{
    QMutexLocker locker(&m_hitRectMutex);
    return m_hitRects;
}

// ---- Rows and layout

void clsVellQuestionListView::setQuestionDataList(QList<clsQuestionResults *> *list, int displayMode)
{
    // Only the pointer is kept, so the list and its questions must outlive their use here, and a
    // later change to the list shows up after the next handleCompressList. The display mode is
    // stored first because the layout run that follows depends on it.
    m_questionList = list;
    m_displayMode = displayMode;
    handleCompressList(true);
    updateQuizButtonState(0);
}

// Rebuilds the shown rows from scratch and returns how many entries were left out, null ones
// included. The rectangles are redone only when something was left out or the caller forces it, so
// a caller that has merely added questions must pass true to get frames for them.
int clsVellQuestionListView::handleCompressList(bool forceAdjustSize)
{
    m_shownQuestions.clear();
    int leftOut = 0;
    if (m_questionList) {
        for (clsQuestionResults *question : std::as_const(*m_questionList)) {
            if (question && question->m_questionState != clsQuestionResults::STATE_DELETED)
                m_shownQuestions.append(question);
            else
                ++leftOut;
        }
    }
    if (leftOut > 0 || forceAdjustSize) {
        adjustListSize();
        handleRebuildHitRects();
    }
    return leftOut;
}

bool clsVellQuestionListView::adjustListSize()
{
    m_rowCount = m_shownQuestions.size();
    bool moved = false;
    // Handles a list that shrank under the selection. With row 5 selected and 3 rows left, the
    // selection moves to row 2 and the signal carries 3, its one-based number. With no rows left
    // it becomes -1 and the signal carries 0, the same value unselect sends.
    if (m_selectedIndex >= m_rowCount) {
        qCWarning(qxCategory) << "adjustListSize"
                              << "adjusting current selection down from" << m_selectedIndex << "to" << m_rowCount - 1;
        m_selectedIndex = m_rowCount - 1;
        moved = true;
        emit on_currentSelectionChanged(m_rowCount);
    }
    // A page step of three quarters keeps part of the old view in sight: a view of 400 pixels
    // pages by 300.
    m_scrollBar->setPageStep(m_visibleHeight * 3 / 4);
    return moved;
}

void clsVellQuestionListView::handleRebuildHitRects()
{
    const int thumbWidth = clsQuestionResults::THUMBNAIL_WIDTH;
    const int thumbHeight = clsQuestionResults::THUMBNAIL_HEIGHT;
    const bool thumbnails = usesThumbnailLayout();
    // Starting above zero by the scroll offset puts the rectangles straight into widget
    // coordinates, so painting and hit tests need no further shift.
    int y = -m_smoothScrollOffset;
    {
        // The lock ends with this block on purpose. setRange below may clamp the scroll bar's
        // value, which emits valueChanged and runs this method again through
        // handleScrollValueChanged. With the mutex still held, that nested run would deadlock.
        QMutexLocker locker(&m_hitRectMutex);
        m_hitRects.clear();
        for (int row = 0; row < m_rowCount; ++row) {
            QRect frame;
            if (thumbnails) {
                frame = QRect(FRAME_MARGIN_OUTER, y + FRAME_MARGIN_OUTER, thumbWidth + 14, thumbHeight + 14);
                // QRect::bottom() is the last row of pixels inside the frame, one less than top
                // plus height. The pitch is therefore the thumbnail height plus 49: 12 above, 14
                // of frame surplus, and 24 less 1 below.
                y = frame.bottom() + kQuestionListThumbnailGap;
            } else {
                frame =
                    QRect(FRAME_MARGIN_OUTER_QUIZ, y, width() - (SCROLLBAR_WIDTH + 1), kQuestionListCompactRowHeight);
                // A compact row at y 0 has its bottom at 53, so the next starts at 56 and two
                // blank pixels separate them.
                y = frame.bottom() + kQuestionListCompactGap;
            }
            m_hitRects.append(frame);
        }
    }
    // Adding the offset back makes the height independent of the scroll position.
    m_contentHeight = y + m_smoothScrollOffset;
    // The extra space appears as soon as the rows come within 48 pixels of the view's end, so a
    // list that would just fit can still scroll. In a view of 400, rows of 352 stay as they are,
    // while rows of 360 become 408 and give a range of 0 to 8. It also leaves room for the 44
    // pixel margin that makeItemVisible wants below the last row.
    if (m_contentHeight > m_visibleHeight - SIZE_VIRTUAL_WINDOW_BOTTOM_DEADSPACE_HEIGHT)
        m_contentHeight += SIZE_VIRTUAL_WINDOW_BOTTOM_DEADSPACE_HEIGHT;
    if (m_contentHeight > m_visibleHeight) {
        m_scrollBar->setRange(0, m_contentHeight - m_visibleHeight);
    } else {
        m_scrollBar->setRange(0, 0);
        m_scrollBar->setValue(0);
    }
}

void clsVellQuestionListView::resizeEvent(QResizeEvent *event)
{
    const QSize newSize = event->size();
    // The visible height comes first because the scroll range computed in handleRebuildHitRects
    // depends on it.
    m_visibleHeight = visibleHeightFor(newSize.height());
    m_scrollBar->resize(SCROLLBAR_WIDTH, m_visibleHeight);
    m_scrollBar->move(newSize.width() - (SCROLLBAR_WIDTH + 1), 0);
    handleRebuildHitRects();
    updateButtonLayout(newSize);
    update();
    QWidget::resizeEvent(event);
}

void clsVellQuestionListView::updateButtonLayout(QSize newSize)
{
    qCDebug(qxCategory) << "newSize.height()=" << newSize.height();
    // Places each button by its stored x along the bottom bar, or hides it when there is no bar.
    // The show() call is needed because setParent in addActionButton leaves a widget hidden. It
    // also means that a button hidden through setGroupVisibility returns at the next resize.
    for (auto it = m_floatLeft.cbegin(); it != m_floatLeft.cend(); ++it) {
        clsSvgActionButton *button = m_buttons.value(it.key());
        if (!button)
            continue;
        if (!hasPlusMinusBar()) {
            button->hide();
            continue;
        }
        QRect rect = m_buttonRects.value(it.key());
        rect.moveTopLeft(QPoint(it.value(), newSize.height() - PLUS_MINUS_BAR_HEIGHT));
        m_buttonRects.insert(it.key(), rect);
        qCDebug(qxCategory) << "newPosition=" << rect;
        button->setGeometry(rect);
        button->show();
    }
}

// ---- Painting

void clsVellQuestionListView::paintEvent(QPaintEvent *event)
{
    if (!isVisible()) {
        qCWarning(qxCategory) << "paintEvent"
                              << "paint while invisible?";
        return;
    }
    // The fonts are made anew on each paint, so a changed display scaling takes effect without any
    // notification.
    const int fontSize = questionListFontSize();
    m_font = QFont(QStringLiteral("Open Sans"), fontSize, 400);
    m_boldFont = QFont(QStringLiteral("Open Sans"), fontSize, 700);

    // This can move the selection and emit a signal in the middle of a paint, so it runs before
    // the mutex is taken. A connected slot may then call hitRects() without blocking.
    adjustListSize();
    m_visibleHeight = visibleHeightFor(height());

    QPainter painter(this);
    painter.setBrush(Qt::white);
    int painted = 0;
    {
        // Held for the whole row loop, since paintRow gets a reference into m_hitRects. Nothing
        // called from paintRow may take this mutex or rebuild the rectangles.
        QMutexLocker locker(&m_hitRectMutex);
        for (int row = 0; row < m_rowCount && row < m_hitRects.size(); ++row) {
            bool rowPainted = false;
            paintRow(painter, row, m_hitRects.at(row), rowPainted);
            if (rowPainted)
                ++painted;
        }
    }
    m_paintedCount = painted;

    painter.setPen(Qt::NoPen);
    // Rows are drawn without clipping to the visible height, so this strip and the bar are painted
    // after them and cover what runs over. The bar's lower corner is at plus 41 because QRect
    // corners are inclusive, which makes 42 pixels.
    painter.fillRect(QRect(QPoint(4, m_visibleHeight - 1), QPoint(width() - 5, m_visibleHeight)), Qt::white);
    if (hasPlusMinusBar())
        painter.fillRect(QRect(QPoint(0, m_visibleHeight), QPoint(width() - 1, m_visibleHeight + 41)), m_barColor);
    painter.end();

    QWidget::paintEvent(event);
}

void clsVellQuestionListView::paintRow(QPainter &painter, int row, const QRect &frame, bool &painted)
{
    clsQuestionResults *question = m_shownQuestions.value(row);
    if (!question)
        return;
    const bool thumbnails = usesThumbnailLayout();
    const bool selected = row == m_selectedIndex;
    // Deleted questions are filtered out in handleCompressList, but the state is read live here
    // and may have changed since. Such a row keeps its frame and caption and loses its badges
    // until the next compress.
    const bool deleted = question->m_questionState == clsQuestionResults::STATE_DELETED;
    const QFont &font = selected ? m_boldFont : m_font;

    // True when the frame's top or bottom edge lies inside the view, which spares drawing for rows
    // scrolled out of sight.
    const bool frameDrawn =
        (frame.bottom() > 0 && frame.bottom() < m_visibleHeight) || (frame.top() > 0 && frame.top() < m_visibleHeight);
    if (frameDrawn) {
        painter.setPen(selected ? QPen(SELECTION_FRAME_COLOR, 3.0) : QPen(UNSELECTED_FRAME_COLOR, 1.5));
        painter.setFont(font);
        painter.setBrush(Qt::white);
        painter.drawRect(frame);
    }

    if (thumbnails && frameDrawn) {
        const QSize size = question->getThumbnailSize();
        // Centres the thumbnail by its own size, which can differ from the frame's inner area.
        const int left = frame.left() + (frame.width() - size.width()) / 2;
        const int top = frame.top() + (frame.height() - size.height()) / 2;
        painter.drawPixmap(left, top, size.width(), size.height(), question->m_thumbnail);
    }

    if (frameDrawn && !deleted && question->m_isAnonymous && m_anonymousRenderer->isValid()) {
        // Compact rows have no caption box: the badge sits left of the grading check, centred in the row.
        const QRect badge = thumbnails ? QRect(frame.left() + ANON_BADGE_OFFSET, frame.bottom() + 8, 18, 12)
                                       : QRect(frame.right() - 62, frame.top() + 21, 18, 12);
        m_anonymousRenderer->render(&painter, badge);
    }

    if (frameDrawn && !deleted && question->hasGrading()) {
        if (thumbnails) {
            // The check straddles the frame's lower right corner. The two overlapping rectangles
            // clear the frame lines beneath it but leave the upper left 5 by 5 pixels of its 18 by
            // 18 square alone, as that part lies inside the frame over the thumbnail.
            painter.eraseRect(QRect(frame.right() - 9, frame.bottom() - 4, 18, 13));
            painter.eraseRect(QRect(frame.right() - 4, frame.bottom() - 9, 13, 18));
            if (m_correctCheckRenderer->isValid())
                m_correctCheckRenderer->render(&painter, QRect(frame.right() - 9, frame.bottom() - 9,
                                                               SIZE_GRADED_ICON_WIDTH, SIZE_GRADED_ICON_HEIGHT));
        } else if (m_correctCheckRenderer->isValid()) {
            // An 18 pixel icon starting 18 below the top is centred in a row of 54. It ends at
            // right minus 19, and the anonymous badge ends at right minus 45, so the two never
            // overlap.
            m_correctCheckRenderer->render(
                &painter, QRect(frame.right() - 36, frame.top() + 18, SIZE_GRADED_ICON_WIDTH, SIZE_GRADED_ICON_HEIGHT));
        }
    }

    painter.setPen(Qt::black);
    painter.setFont(font);
    bool captionDrawn = false;
    if (thumbnails) {
        // The caption is tested apart from the frame because it hangs below it and can be visible
        // alone. With a frame bottom of -10 the frame is skipped, yet the caption box spans -6 to
        // 13. In a view of 400 the two ranges together admit frame bottoms from -23 to 407.
        const bool reaches = (frame.bottom() + 4 >= -19 && frame.bottom() + 24 < m_visibleHeight)
                             || (frame.bottom() - 11 >= -2 && frame.bottom() - 8 < m_visibleHeight);
        if (reaches) {
            QRect box(QPoint(frame.left(), frame.bottom() + 4), QPoint(frame.right(), frame.bottom() + 23));
            // The box is the least: a caption wider or taller in its font
            // widens it about the frame's middle, up to the view's edges, and
            // lengthens it downwards.
            const QFontMetrics metrics(font);
            const int wider = metrics.horizontalAdvance(question->m_caption) - box.width();
            // Rounding the half up keeps an odd excess from cutting the text. For a box of 100 and
            // a caption of 131, the excess of 31 adds 16 on each side, giving 132.
            if (wider > 0)
                box.adjust(-(wider + 1) / 2, 0, (wider + 1) / 2, 0);
            box.setHeight(qMax(box.height(), metrics.height()));
            // Limits the box sideways only: the clipping rectangle has the box's own top and
            // height.
            box = box.intersected(QRect(0, box.top(), width(), box.height()));
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, question->m_caption);
            captionDrawn = true;
        }
    } else {
        const QRect box(QPoint(frame.left() + 15, frame.top()), QPoint(frame.right() + 5, frame.bottom()));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, question->m_caption);
        captionDrawn = true;
    }
    painted = frameDrawn || captionDrawn;
}

// ---- Scrolling

void clsVellQuestionListView::handleScrollValueChanged(int newValue)
{
    // scrollTo stores the offset before it moves the scroll bar, so the signal that comes back
    // finds equal values and stops here. Only moves that begin at the scroll bar go on to rebuild
    // the rectangles.
    if (newValue == m_smoothScrollOffset)
        return;
    setSmoothScrollOffset(newValue);
    update();
}

// Stores the offset and rebuilds the rectangles, but neither moves the scroll bar nor repaints.
// Code that scrolls the list itself goes through scrollTo, which does all three. The offset is not
// clamped here.
bool clsVellQuestionListView::setSmoothScrollOffset(int offset)
{
    if (offset == m_smoothScrollOffset) {
        qCWarning(qxCategory) << "setSmoothScrollOffset"
                              << "ignoring" << offset << "- no change";
        return false;
    }
    m_smoothScrollOffset = offset;
    handleRebuildHitRects();
    return true;
}

void clsVellQuestionListView::scrollTo(int offset)
{
    setSmoothScrollOffset(offset);
    m_scrollBar->setValue(offset);
    update();
}

void clsVellQuestionListView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0 && m_rowCount >= 2) {
        // Wheel units are used directly as pixels, so a usual notch of 120 scrolls 120 pixels,
        // upwards when positive. The result is held between 0 and the last full view, and becomes
        // 0 when the content is shorter than the view.
        int offset = std::max(0, m_smoothScrollOffset - delta);
        if (offset + m_visibleHeight > m_contentHeight)
            offset = std::max(0, m_contentHeight - m_visibleHeight);
        if (offset != m_smoothScrollOffset)
            scrollTo(offset);
    }
    // Accepted even when nothing moved, so that a wheel turn at the end of the list does not go on
    // to scroll a parent widget.
    event->accept();
}

// Scrolls by the least amount that shows the row with its margin, and returns true only if it
// asked for a scroll. It relies on rectangles that match the present offset.
bool clsVellQuestionListView::makeItemVisible(int index)
{
    if (index < 0 || index >= m_shownQuestions.size()) {
        qCWarning(qxCategory) << "makeItemVisible"
                              << "index out of range:" << index;
        return false;
    }
    QRect frame;
    {
        QMutexLocker locker(&m_hitRectMutex);
        if (index >= m_hitRects.size()) {
            if (m_hitRects.isEmpty())
                qCWarning(qxCategory) << "makeItemVisible"
                                      << "hitrect list empty";
            else
                qCCritical(qxCategory) << "makeItemVisible"
                                       << "hitrect out of range for" << index;
            return false;
        }
        // Copied so that the lock can be released before scrollTo, which rebuilds the list under
        // the same mutex.
        frame = m_hitRects.at(index);
    }
    const int offset = m_smoothScrollOffset;
    int newOffset = 0;
    // A row cut off at the top lands 12 pixels below the edge: offset 200 and top -50 give 138.
    // Near the start of the list the offset snaps to 0 instead of leaving a sliver.
    if (frame.top() < 0) {
        newOffset = offset + frame.top() < kQuestionListTopScrollMargin + 1
                        ? 0
                        : offset + frame.top() - kQuestionListTopScrollMargin;
    } else {
        if (frame.bottom() + kQuestionListBottomScrollMargin <= m_visibleHeight)
            return false;
        // Puts the row's bottom 44 pixels above the view's end. From offset 0, a bottom of 500 in
        // a view of 400 gives 144, which moves that bottom to 356.
        newOffset = offset + frame.bottom() - m_visibleHeight + kQuestionListBottomScrollMargin;
    }
    scrollTo(newOffset);
    return true;
}

int clsVellQuestionListView::getScrollingPageSize() const
{
    // Uses the count from the latest paint and falls back to the number of rows when that paint
    // drew none.
    return m_paintedCount > 0 ? m_paintedCount : m_rowCount;
}

// ---- Selection

int clsVellQuestionListView::listLength() const
{
    return m_shownQuestions.size();
}

// Unlike navigateAbsolute, this sends both signals even when the row is already selected. Neither
// of them scrolls, so callers follow up with makeItemVisible where the row must be seen.
bool clsVellQuestionListView::setSelection(int index)
{
    adjustListSize();
    if (index < 0 || index >= m_rowCount) {
        qCWarning(qxCategory) << "setSelection"
                              << "invalid selection:" << index << "with size:" << m_rowCount;
        return false;
    }
    emit on_selectionAboutToChange();
    m_selectedIndex = index;
    emit on_currentSelectionChanged(index + 1);
    update();
    return true;
}

int clsVellQuestionListView::navigateAbsolute(int index)
{
    const int n = m_shownQuestions.size();
    // Tested before the range check, so asking for the present row always announces it again, even
    // -1 with nothing selected, which sends 0. refreshQuestionViewIfSelected uses this branch to
    // make listeners reload a changed question.
    if (index == m_selectedIndex) {
        qCDebug(qxCategory) << "navigateAbsolute" << index << "no idx change, size:" << n;
        emit on_currentSelectionChanged(m_selectedIndex + 1);
        update();
        return m_selectedIndex;
    }
    if (index < 0 || index >= n) {
        qCWarning(qxCategory) << "navigateAbsolute"
                              << "ignoring request:" << index << "out of range:" << n;
        return m_selectedIndex;
    }
    // Sent before the index moves, so a connected slot can still read the outgoing selection from
    // this list.
    emit on_selectionAboutToChange();
    m_selectedIndex = index;
    qCDebug(qxCategory) << "navigateAbsolute" << index + 1;
    emit on_currentSelectionChanged(index + 1);
    update();
    return m_selectedIndex;
}

int clsVellQuestionListView::navigateRelative(int offset)
{
    const int n = m_shownQuestions.size();
    int target = 0;
    if (offset > 0 && m_selectedIndex < 0) {
        target = 0;
    } else if (offset < 0 && m_selectedIndex <= 0) {
        qCWarning(qxCategory) << "navigateRelative"
                              << "invalid offset" << offset << "to current" << m_selectedIndex;
        return m_selectedIndex;
    } else {
        // Steps past either end stop at the end: from row 3 of 8 rows, an offset of 10 gives row
        // 7. The inner max keeps the upper bound from dropping to -1 on an empty list, since
        // std::clamp requires the low bound not to exceed the high one.
        target = std::clamp(m_selectedIndex + offset, 0, std::max(0, n - 1));
    }
    return navigateAbsolute(target);
}

void clsVellQuestionListView::unselect()
{
    qCDebug(qxCategory) << "unselect" << m_selectedIndex;
    if (m_selectedIndex == -1)
        return;
    m_selectedIndex = -1;
    emit on_currentSelectionChanged(0);
    update();
}

bool clsVellQuestionListView::canNavigateBackward() const
{
    return m_selectedIndex > 0 && !m_shownQuestions.isEmpty();
}

bool clsVellQuestionListView::canNavigateForward() const
{
    const int n = m_shownQuestions.size();
    return n > 1 && m_selectedIndex < n - 1;
}

QPair<int, clsQuestionResults *> clsVellQuestionListView::getCurrentlySelectedQuestionNumber() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_shownQuestions.size())
        return qMakePair(0, static_cast<clsQuestionResults *>(nullptr));
    return qMakePair(m_selectedIndex + 1, m_shownQuestions.at(m_selectedIndex));
}

int clsVellQuestionListView::getCurrentlySelectedQuestionType() const
{
    clsQuestionResults *question = getCurrentlySelectedQuestionNumber().second;
    return question ? question->getQuestionType() : 0;
}

bool clsVellQuestionListView::refreshQuestionViewIfSelected(clsQuestionResults *question)
{
    if (!question || getCurrentlySelectedQuestionNumber().second != question)
        return false;
    qCDebug(qxCategory) << "bool clsVellQuestionListView::refreshQuestionViewIfSelected(clsQuestionResults *)"
                        << "This will send notification for the currently selected question, which is the one changed";
    navigateAbsolute(m_selectedIndex);
    return true;
}

void clsVellQuestionListView::handleKeyDownArrow()
{
    const int n = m_shownQuestions.size();
    if (n > 1 && m_selectedIndex < n - 1) {
        qCDebug(qxCategory) << "void clsVellQuestionListView::handleKeyDownArrow()"
                            << "moving ahead 1";
        const int before = m_selectedIndex;
        // With nothing selected, the first press selects row 0. Scrolling follows only if the
        // selection really moved.
        const int after = navigateAbsolute(before < 0 ? 0 : before + 1);
        if (after != before)
            makeItemVisible(after);
    } else {
        qCDebug(qxCategory) << "cannot move ahead";
    }
}

void clsVellQuestionListView::handleKeyUpArrow()
{
    if (m_selectedIndex > 0 && !m_shownQuestions.isEmpty()) {
        qCDebug(qxCategory) << "void clsVellQuestionListView::handleKeyUpArrow()"
                            << "moving back 1";
        const int before = m_selectedIndex;
        const int after = navigateRelative(-1);
        if (after != before)
            makeItemVisible(after);
    } else {
        qCDebug(qxCategory) << "cannot move back";
    }
}

int clsVellQuestionListView::rowAt(const QPoint &pos)
{
    // The edges of a frame count as inside. A point in the gap between rows or on a thumbnail's
    // caption matches no row and gives -1.
    QMutexLocker locker(&m_hitRectMutex);
    for (int row = 0; row < m_hitRects.size(); ++row) {
        if (m_hitRects.at(row).contains(pos))
            return row;
    }
    return -1;
}

void clsVellQuestionListView::mouseReleaseEvent(QMouseEvent *event)
{
    const int previous = m_selectedIndex;
    // Selection happens on release. A miss puts the previous index back without a signal, and a
    // click on the row already selected sends only the clicked signal.
    m_selectedIndex = -1;
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    if (row >= 0) {
        m_selectedIndex = row;
        if (row != previous) {
            emit on_selectionAboutToChange();
            qCDebug(qxCategory) << "mouseReleaseEvent"
                                << "new current selection:" << row << "via click:" << pos;
            emit on_currentSelectionChanged(row + 1);
            update();
        }
        emit on_currentSelectionClicked(row + 1);
    } else {
        if (previous != -1)
            qCWarning(qxCategory) << "mouseReleaseEvent"
                                  << "revert to previous" << previous;
        m_selectedIndex = previous;
    }
    event->accept();
}

void clsVellQuestionListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers a press and release before the double click, so mouseReleaseEvent has normally
    // selected this row already.
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        emit on_currentSelectionDoubleClicked(row + 1);
    event->accept();
}

// ---- Buttons

clsSvgActionButton *clsVellQuestionListView::makeActionButton(QString group, QString name, QString enabledImage,
                                                              QString disabledImage, QString hoverImage)
{
    // Created without a parent. addActionButton takes the button into this widget, which then owns
    // it.
    auto *button = new clsSvgActionButton(nullptr, questionListResource(enabledImage));
    if (!disabledImage.isEmpty())
        button->setDisabledSource(questionListResource(disabledImage));
    if (!hoverImage.isEmpty())
        button->setHoverSource(questionListResource(hoverImage));
    button->m_groupPrefix = group;
    button->m_prefix = name;
    return button;
}

void clsVellQuestionListView::addActionButton(QString name, clsSvgActionButton *button, QRect rect)
{
    if (m_buttons.contains(name))
        qCWarning(qxCategory) << "replacing" << name;
    else
        qCDebug(qxCategory) << "Adding button" << name << "@" << rect;
    m_buttons.insert(name, button);
    m_buttonRects.insert(name, rect);
    button->setParent(this);
    button->setGeometry(rect);
    connect(button, &clsSvgActionButton::on_buttonPressed, this, &clsVellQuestionListView::handleActionButton);
}

void clsVellQuestionListView::setFloatLeft(QString name, int x)
{
    m_floatLeft.insert(name, x);
}

int clsVellQuestionListView::getFloatLeft(QString name)
{
    if (!m_floatLeft.contains(name)) {
        qCWarning(qxCategory) << "no such floatright:" << name;
        return 0;
    }
    return m_floatLeft.value(name);
}

clsSvgActionButton *clsVellQuestionListView::getButton(QString name)
{
    if (!m_buttons.contains(name)) {
        qCWarning(qxCategory) << "no such button:" << name;
        return nullptr;
    }
    return m_buttons.value(name);
}

QRect clsVellQuestionListView::getButtonRect(QString name) const
{
    if (!m_buttonRects.contains(name)) {
        qCWarning(qxCategory) << "no such button rc:" << name;
        return QRect();
    }
    return m_buttonRects.value(name);
}

void clsVellQuestionListView::setGroupVisibility(QString prefix, bool visible)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        // The prefix is matched against the full key without regard to case, so questionlistview
        // covers both buttons of the bar.
        if (it.key().startsWith(prefix, Qt::CaseInsensitive))
            it.value()->setVisible(visible);
    }
}

// Switches the buttons on whatever the question count is. The limits return with the next
// updateQuizButtonState.
void clsVellQuestionListView::enableQuestionListViewQuizButtons()
{
    for (auto it = m_floatLeft.cbegin(); it != m_floatLeft.cend(); ++it) {
        if (clsSvgActionButton *button = m_buttons.value(it.key()))
            button->setEnabled(true);
    }
}

void clsVellQuestionListView::disableQuestionListViewQuizButtons()
{
    for (auto it = m_floatLeft.cbegin(); it != m_floatLeft.cend(); ++it) {
        if (clsSvgActionButton *button = m_buttons.value(it.key()))
            button->setEnabled(false);
    }
}

void clsVellQuestionListView::disableQuizPlusButton()
{
    if (!m_isQuiz)
        return;
    // The two buttons are set as a pair: reaching the upper limit implies that a question can be
    // removed. disableQuizMinusButton mirrors this.
    m_minusButton->setEnabled(true);
    m_plusButton->setEnabled(false);
}

void clsVellQuestionListView::disableQuizMinusButton()
{
    if (!m_isQuiz)
        return;
    m_plusButton->setEnabled(true);
    m_minusButton->setEnabled(false);
}

void clsVellQuestionListView::updateQuizButtonState(int delta)
{
    if (!hasPlusMinusBar() || !m_questionList)
        return;
    // The delta lets a caller account for a change that the list does not hold yet. With 199
    // entries and a delta of 1 the count is 200 and plus goes off; with one entry and no delta,
    // minus goes off. The count is taken from the caller's whole list, not from the shown rows.
    const int count = m_questionList->size() + delta;
    m_plusButton->setEnabled(count < MAX_TOTAL_QUESTION_QUIZ);
    m_minusButton->setEnabled(count > MIN_TOTAL_QUESTIOM_QUIZ);
}
