/*
 * Runs a feedback editor with a counter of remaining characters and a delayed update request. A
 * key press passes eventFilter() first; a change that gets through reaches handleTextChanged(),
 * which cuts the text, refreshes the counter, emits on_textChanged and, in the large layout,
 * restarts the timer. When the timer runs out, handleUpdateTimedout() asks for the update. Text
 * put in by setText() bypasses that path, so loading feedback starts no update.
 */
#include "ui/customcontrols/clsVellQuizFeedback.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

const int clsVellQuizFeedback::UPDATE_INTERVAL_MS = 1000;

namespace {
constexpr int QUIZ_FEEDBACK_TALL_HEIGHT = 130;
constexpr int QUIZ_FEEDBACK_SHORT_HEIGHT = 100;
} // namespace

clsVellQuizFeedback::clsVellQuizFeedback(QWidget *parent, bool flag)
    : clsVellQuizFeedbackBase(parent, flag)
{
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(22, 0, 10, 0);

    m_groupBox = new QGroupBox(this);
    m_groupBox->setStyleSheet(QStringLiteral("QGroupBox {line-height: 14px;border-radius: 6px;color: #616366;border: "
                                             "1px solid grey;padding: 9px 15px 10px 15px;}"));
    m_innerLayout = new QVBoxLayout(m_groupBox);

    m_editor = new QPlainTextEdit(m_groupBox);
    m_editor->setPlaceholderText(tr("Feedback"));
    m_editor->setStyleSheet(m_largeLayout ? QStringLiteral("QPlainTextEdit {border: none;min-height : 50;}")
                                          : QStringLiteral("QPlainTextEdit {border: none;min-height : 25;}"));
    // Key events go to the editor and not to this widget, so the filter is what lets eventFilter()
    // see them first.
    m_editor->installEventFilter(this);
    m_innerLayout->addWidget(m_editor);

    m_counter = new QLabel(this);
    m_counter->setAlignment(Qt::AlignRight);
    m_counter->setStyleSheet(QStringLiteral("QLabel {color: #000000;}"));
    m_counter->setText(QString::number(MAX_NUM_CHARS_FEEDBACK));

    m_outerLayout->addWidget(m_groupBox);
    m_outerLayout->addWidget(m_counter);

    m_updateTimer = new QTimer(this);
    m_updateTimer->setInterval(UPDATE_INTERVAL_MS);
    connect(m_updateTimer, &QTimer::timeout, this, &clsVellQuizFeedback::handleUpdateTimedout);

    const int height = m_largeLayout ? QUIZ_FEEDBACK_TALL_HEIGHT : QUIZ_FEEDBACK_SHORT_HEIGHT;
    setMinimumHeight(height);
    setMaximumHeight(height);

    connect(m_editor, &QPlainTextEdit::modificationChanged, this, &clsVellQuizFeedback::handleMoficationChanged);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &clsVellQuizFeedback::handleTextChanged);
}

QString clsVellQuizFeedback::getText()
{
    return m_editor->toPlainText();
}

void clsVellQuizFeedback::setText(QString text)
{
    {
        const QSignalBlocker blocker(m_editor);
        m_editor->setPlainText(text);
    }
    // The blocked editor did not call handleTextChanged(), so the counter is refreshed here.
    updateNumCharsToLimit(text);
}

void clsVellQuizFeedback::setUpdateInterval(int milliseconds)
{
    m_updateTimer->setInterval(milliseconds);
}

// Swallows key presses, Backspace excepted, once the text is full: 1000 characters count as 1001,
// which is above the limit, while 999 count as 1000 and pass. A paste that overshoots is cut later
// in handleTextChanged().
bool clsVellQuizFeedback::eventFilter(QObject *watched, QEvent *event)
{
    // characterCount() includes the final paragraph separator.
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Backspace
        && m_editor->document()->characterCount() > MAX_NUM_CHARS_FEEDBACK)
        return true;
    return clsVellQuizFeedbackBase::eventFilter(watched, event);
}

void clsVellQuizFeedback::handleTextChanged()
{
    QString text = m_editor->toPlainText();
    if (text.length() > MAX_NUM_CHARS_FEEDBACK) {
        text.truncate(MAX_NUM_CHARS_FEEDBACK);
        // Setting the cut text would otherwise emit textChanged and run this handler again.
        const QSignalBlocker blocker(m_editor);
        m_editor->setPlainText(text);
    }
    updateNumCharsToLimit(text);
    emit on_textChanged(text);

    // A change restarts the full interval. With 1000 ms, changes at 0, 400 and 900 ms lead to one
    // on_updateNeeded at about 1900 ms.
    if (m_updateTimer->isActive())
        m_updateTimer->stop();
    if (m_largeLayout)
        m_updateTimer->start();
}

void clsVellQuizFeedback::handleUpdateTimedout()
{
    // QTimer repeats by default; without the stop the request would come again after each
    // interval.
    m_updateTimer->stop();
    emit on_updateNeeded();
}

void clsVellQuizFeedback::updateNumCharsToLimit(QString text)
{
    m_counter->setText(QString::number(qMax(0, MAX_NUM_CHARS_FEEDBACK - int(text.length()))));
}
