/*
 * Turns a resume prompt form into a raised top-level window and its button clicks into one signal.
 * A derived prompt passes its form to buildPrompt(), which creates the widgets, connects the slots
 * by name, then styles and raises the window. Resume, Cancel and Escape end in answer(), which
 * emits on_decided() and hides the prompt. buildPrompt() has to come before setStartTimeUTC(),
 * which works through m_form, and that is null until then.
 */
#include "ui/dialogs/clsResumePrompt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaType>
#include <QPushButton>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/clsPromptFrame.h"
#include "ui/dialogs/clsResumePromptForm.h"
#include "util/qxlog.h"

const QString clsResumePrompt::STYLE_BUTTON_RESUME = QString::fromLatin1(clsResumePromptForm::STYLE_BUTTON_RESUME);
const QString clsResumePrompt::STYLE_BUTTON_CANCEL = QString::fromLatin1(clsResumePromptForm::STYLE_BUTTON_CANCEL);
const QString clsResumePrompt::STYLE_LABEL_HEADING = QString::fromLatin1(clsResumePromptForm::STYLE_LABEL_HEADING);
const QString clsResumePrompt::STYLE_LABEL_EXPLAIN = QString::fromLatin1(clsResumePromptForm::STYLE_LABEL_EXPLAIN);
const QString clsResumePrompt::STYLE_LABEL_STARTED_DATE_TIME =
    QString::fromLatin1(clsResumePromptForm::STYLE_LABEL_STARTED_DATE_TIME);

clsResumePrompt::clsResumePrompt(QWidget *parent, HideOrder hideOrder)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
    , m_hideOrder(hideOrder)
{
    // Lets a queued on_decided() connection carry the decision; the registered name must match the
    // type as the signal spells it.
    qRegisterMetaType<Decision::DECIDED_t>("Decision::DECIDED_t");
}

void clsResumePrompt::buildPrompt(clsResumePromptForm *form, const char *explainText, bool withStartNew)
{
    m_form = form;
    // metaObject() is virtual, so this must run from the derived prompt's constructor body or
    // later. Called from this class's constructor it would name clsResumePrompt, and neither the
    // derived slots nor the derived translations would be found.
    const char *context = metaObject()->className();
    form->setupUi(this, context, explainText, withStartNew);

    form->btnResume->setToolTip(QCoreApplication::translate(context, "Resume existing class session"));
    if (form->btnStartNew)
        form->btnStartNew->setToolTip(
            QCoreApplication::translate(context, "Start a new class session. Existing session will be closed."));

    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    form->lblPrompt->setStyleSheet(STYLE_LABEL_HEADING);
    form->lblPrompt_explain->setStyleSheet(STYLE_LABEL_EXPLAIN);
    form->lblPrompt_time->setStyleSheet(STYLE_LABEL_STARTED_DATE_TIME);
    const QString createNew = QString::fromLatin1(clsResumePromptForm::STYLE_BUTTON_CREATE_NEW);
    if (form->btnStartNew)
        form->btnStartNew->setStyleSheet(createNew);
    form->btnCancel->setStyleSheet(STYLE_BUTTON_CANCEL);
    form->btnResume->setStyleSheet(STYLE_BUTTON_RESUME);

    // The style sheet draws the dialog; no translucency, no painting of its own.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    // winId() creates the native window, so this follows setWindowFlags(), which may replace that
    // window.
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);

    logAutoDefaults();
    const QLatin1String focusWhite(clsResumePromptForm::FOCUS_RULE_WHITE);
    if (form->btnStartNew) {
        form->btnStartNew->setAutoDefault(true);
        // Between rules of equal weight the last one wins, so the appended rule turns the 1px
        // focus border of the base style into 2px.
        form->btnStartNew->setStyleSheet(createNew + focusWhite);
    }
    form->btnCancel->setAutoDefault(true);
    form->btnResume->setAutoDefault(true);
    form->btnResume->setStyleSheet(STYLE_BUTTON_RESUME + QLatin1String(clsResumePromptForm::FOCUS_RULE_RESUME));
    form->btnCancel->setStyleSheet(STYLE_BUTTON_CANCEL + focusWhite);
    logAutoDefaults();
}

void clsResumePrompt::logAutoDefaults() const
{
    if (m_form->btnStartNew) {
        clsPromptFrame::logAutoDefault("ui->btnStartNew->autoDefault()=", m_form->btnStartNew);
        clsPromptFrame::logAutoDefault("ui->btnCancel->autoDefault()=", m_form->btnCancel);
        clsPromptFrame::logAutoDefault("ui->btnResume->autoDefault()=", m_form->btnResume);
    } else {
        clsPromptFrame::logAutoDefault("ui->btnResume->autoDefault()=", m_form->btnResume);
        clsPromptFrame::logAutoDefault("ui->btnCancel->autoDefault()=", m_form->btnCancel);
    }
}

// The time is converted from its own time spec, so it has to be marked as UTC to be shifted. For
// 14:30 UTC on 5 March 2024 and a local zone of UTC-5 the label reads "Started: 9:30 AM Tuesday,
// March 5, 2024".
void clsResumePrompt::setStartTimeUTC(const QDateTime &startTime)
{
    const QString formatted = clsResumePromptForm::formatStartTime(startTime);
    m_form->lblPrompt_time->setText(QStringLiteral("Started: ") + formatted);
    qCDebug(qxCategory).noquote() << "setStartTimeUTC"
                                  << "Started:  " + formatted;
}

// m_hideOrder is read after the emit in both orders, so a directly connected handler must not
// delete the prompt on the spot; deletion has to wait for the event loop.
void clsResumePrompt::answer(Decision::DECIDED_t decision)
{
    // The toolbar acts on the answer inside the emit.
    if (m_hideOrder == HideOrder::HideThenEmit)
        hide();
    emit on_decided(decision);
    if (m_hideOrder == HideOrder::EmitThenHide)
        hide();
}

void clsResumePrompt::keyPressEvent(QKeyEvent *event)
{
    // QDialog would turn Escape into reject(), which hides the prompt without emitting
    // on_decided().
    if (event->key() == Qt::Key_Escape) {
        on_btnCancel_clicked();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void clsResumePrompt::on_btnResume_clicked()
{
    clsPromptFrame::logAnswerSlot(this, "on_btnResume_clicked");
    answer(Decision::DECIDED_RESUME_SESSION);
}

void clsResumePrompt::on_btnCancel_clicked()
{
    clsPromptFrame::logAnswerSlot(this, "on_btnCancel_clicked");
    answer(Decision::DECIDED_CANCEL);
}
