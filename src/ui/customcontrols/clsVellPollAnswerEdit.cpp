#include "ui/customcontrols/clsVellPollAnswerEdit.h"

#include "ui/customcontrols/clsVellQuizPanelSupport.h"
#include "ui/customcontrols/clsVellRegExpPlainTextEdit.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

const char *const clsVellPollAnswerEdit::CORRECT_ANSWER_CAPTION =
    QT_TRANSLATE_NOOP("clsVellPollAnswerEdit", "Correct Answer");
const QString clsVellPollAnswerEdit::REGEX_CORRECT_ANSWER_NUM = QStringLiteral("^[0-9\\.\\^Ee\\-]*$");
const QString clsVellPollAnswerEdit::REGEX_CORRECT_ANSWER_SA = QStringLiteral(".*");
const QString clsVellPollAnswerEdit::REGEX_CORRECT_ANSWER_STEM = QStringLiteral(".*");

namespace {

struct PollAnswerTypeLimit
{
    clsQuestionTypes::POLL_QUESTION_TYPE type;
    int limit;
    const QString *pattern;
    bool counterShown;
};

const PollAnswerTypeLimit kPollAnswerTypeLimits[] = {
    {clsQuestionTypes::POLL_QUESTION_NUMERIC, clsVellPollAnswerEdit::MAX_NUM_CHARS_ANSWER_NUM,
     &clsVellPollAnswerEdit::REGEX_CORRECT_ANSWER_NUM, true},
    {clsQuestionTypes::POLL_QUESTION_SA, clsVellPollAnswerEdit::MAX_NUM_CHARS_ANSWER_SA,
     &clsVellPollAnswerEdit::REGEX_CORRECT_ANSWER_SA, true},
    {clsQuestionTypes::POLL_QUESTION_STEM, clsVellPollAnswerEdit::MAX_NUM_CHARS_ANSWER_STEM,
     &clsVellPollAnswerEdit::REGEX_CORRECT_ANSWER_STEM, false},
};

} // namespace

clsVellPollAnswerEdit::clsVellPollAnswerEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(20, 20, 20, 20);
    mainLayout->setSpacing(0);

    auto *caption = new QLabel(QStringLiteral("%1").arg(tr(CORRECT_ANSWER_CAPTION)), this);
    caption->setAlignment(Qt::AlignLeft);
    caption->setStyleSheet(QStringLiteral("QLabel { font-family: 'Open Sans';font-weight: 600;font-size: 12px;"
                                          "line-height: 20px;color: #000000;background-color: #FFFFFF;}"));
    mainLayout->addWidget(caption, 0, Qt::AlignTop);

    auto *box = new QGroupBox(this);
    box->setStyleSheet(QStringLiteral("QGroupBox {border-radius: 6px;color: #616366;background-color: #FFFFFF;"
                                      "border: 1px solid grey;padding: 0px;}"));
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 7, 10, 7);
    boxLayout->setSpacing(10);

    m_answerTextEdit = new clsVellRegExpPlainTextEdit(box);
    m_answerTextEdit->setStyleSheet(
        QStringLiteral("QPlainTextEdit {font-family: 'Open Sans';font-size: 14px;line-height: 20px;border: none;"
                       "padding: 0;margin: 0;min-height : 40;background-color: #FFFFFF;color: #030D1A;}"));
    m_answerTextEdit->setFixedHeight(SIZE_TEXT_EDITOR_HEIGHT);
    m_answerTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_answerTextEdit->document()->setDocumentMargin(0);
    m_answerTextEdit->setTabChangesFocus(true);
    boxLayout->addWidget(m_answerTextEdit, 1, Qt::AlignVCenter);

    m_clearButton = clsVellQuizPanelSupport::makeClearButton(box);
    m_clearButton->setAccessibleName(QStringLiteral("Clear Text"));
    boxLayout->addWidget(m_clearButton, 0, Qt::AlignRight | Qt::AlignTop);
    mainLayout->addWidget(box, 0, Qt::AlignTop);

    mainLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));

    const clsVellQuizPanelSupport::ButtonRow row = clsVellQuizPanelSupport::makeButtonRow(this);
    m_counterLabel = row.counter;
    m_cancelButton = row.cancel;
    m_saveButton = row.save;
    mainLayout->addLayout(row.layout);

    mainLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));

    setupTabOrder();
    if (globalAccessibility)
        setFocusPolicy(Qt::StrongFocus);

    connect(m_answerTextEdit, &QPlainTextEdit::textChanged, this, &clsVellPollAnswerEdit::handleTextChanged);
    connect(m_clearButton, &QPushButton::clicked, this, &clsVellPollAnswerEdit::handleClearAnswerClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &clsVellPollAnswerEdit::handleCancelButtonClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &clsVellPollAnswerEdit::handleSaveButtonClicked);

    updateNumCharsToLimit(m_answerTextEdit->toPlainText());
}

void clsVellPollAnswerEdit::setupTabOrder()
{
    setTabOrder(m_answerTextEdit, m_clearButton);
    setTabOrder(m_clearButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_saveButton);
}

QString clsVellPollAnswerEdit::getAnswerText()
{
    return m_answerTextEdit->toPlainText();
}

void clsVellPollAnswerEdit::focusAnswerText()
{
    m_answerTextEdit->moveCursor(QTextCursor::End);
    m_answerTextEdit->setFocus(Qt::OtherFocusReason);
}

void clsVellPollAnswerEdit::setAnswerText(QString text)
{
    m_answerTextFromQuestionData = text;
    m_answerTextEdit->setPlainText(text);
}

void clsVellPollAnswerEdit::setQuestionType(clsQuestionTypes::POLL_QUESTION_TYPE type)
{
    m_questionType = type;
    const PollAnswerTypeLimit *found = nullptr;
    for (const PollAnswerTypeLimit &entry : kPollAnswerTypeLimits) {
        if (entry.type == type)
            found = &entry;
    }
    if (!found) {
        // Counter included: an unknown type leaves the editor as it was.
        qCWarning(qxCategory).noquote() << "unsupported question type : " << static_cast<int>(type);
        update();
        return;
    }
    m_maxChars = found->limit;
    m_answerTextEdit->setPattern(*found->pattern);
    m_counterLabel->setVisible(found->counterShown);
    update();
}

void clsVellPollAnswerEdit::handleTextChanged()
{
    const QString text = m_answerTextEdit->toPlainText();
    m_clearButton->setVisible(!text.isEmpty());
    m_saveButton->setEnabled(text != m_answerTextFromQuestionData);
    clsVellQuizPanelSupport::cutToLimit(m_answerTextEdit, m_maxChars);
    updateNumCharsToLimit(m_answerTextEdit->toPlainText());
}

void clsVellPollAnswerEdit::updateNumCharsToLimit(QString text)
{
    m_counterLabel->setText(clsVellQuizPanelSupport::counterText(m_maxChars, text.length()));
    update();
}

void clsVellPollAnswerEdit::handleCancelButtonClicked(bool)
{
    emit answerEditCancelled();
}

void clsVellPollAnswerEdit::handleSaveButtonClicked(bool)
{
    const QString edited = m_answerTextEdit->toPlainText();
    qCDebug(qxCategory).noquote() << "clsVellPollAnswerEdit::handleSaveButtonClicked"
                                  << " m_answerTextFromQuestionData:" << m_answerTextFromQuestionData
                                  << " m_answerTextEdit->toPlainText(): " << edited;
    if (edited != m_answerTextFromQuestionData) {
        // The owner regrades first and answers through handleSaveConfirmed.
        emit on_answerKeyChanged(m_answerTextFromQuestionData, edited);
        return;
    }
    emit answerSaved();
}

void clsVellPollAnswerEdit::handleSaveConfirmed(bool confirmed)
{
    if (!confirmed)
        return;
    emit answerSaved();
    m_answerTextFromQuestionData = m_answerTextEdit->toPlainText();
}

void clsVellPollAnswerEdit::handleClearAnswerClicked(bool)
{
    m_answerTextEdit->clear();
}
