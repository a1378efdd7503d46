/*
 * Turns the raw text of a quiz form's fields into a decision whether the quiz may start, and
 * passes the entries on once it does. A points edit rewrites the total label, the validity check
 * reads that label back together with the count and the name, and the result goes to the form
 * through m_switchStart. A start runs from start() to confirmStart(), with the long-quiz question
 * in between where it is needed. attachFields() has to come before the other form operations,
 * because m_fields holds null pointers until then.
 */
#include "ui/quiz/QuizFormRules.h"

#include "api/clsVellCourseSettings.h"
#include "ui/dialogs/dlgConfirmQuizStart.h"
#include "ui/quiz/QuizFieldText.h"
#include "ui/quiz/QuizQNumValidator.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDoubleValidator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QLocale>
#include <QNetworkReply>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

QuizFormRules::QuizFormRules(QWidget *form, const char *context, IMainToolbarWindow *toolbar,
                             std::function<void(bool)> switchStart)
    : m_form(form)
    , m_context(context)
    , m_toolbar(toolbar)
    , m_switchStart(std::move(switchStart))
    , m_longQuizConfirmation(&dlgConfirmQuizStart::ask)
{
    // One validator serves both points fields. It caps each at 999, but 999 + 999 = 1998 still
    // passes it, so the sum needs its own check in valuesValid().
    m_pointsValidator = new QDoubleValidator(0, 999, 2, form);
    // The default notation would also admit scientific input such as 1e2.
    m_pointsValidator->setNotation(QDoubleValidator::StandardNotation);
    // The fields are read with the dot as decimal separator; the validator
    // must admit the same notation.
    m_pointsValidator->setLocale(QLocale::c());
    m_networkAccessManager = new BoundedNetworkAccessManager(form);
}

void QuizFormRules::attachFields(const Fields &fields)
{
    m_fields = fields;
    // A name made of blanks satisfies this pattern, so nameChanged() and valuesValid() trim before
    // they test for emptiness.
    fields.quizName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{1,50}")), fields.quizName));
    fields.numberQ->setValidator(new QuizQNumValidator(fields.numberQ));
    fields.pointsForCorrectResp->setValidator(m_pointsValidator);
    fields.pointsPerQ->setValidator(m_pointsValidator);
    fields.totalPointsWarning->setText(QString());
    fields.totalPointsWarning->hide();
}

QString QuizFormRules::text(const char *source) const
{
    return m_context ? QCoreApplication::translate(m_context, source) : QString::fromUtf8(source);
}

void QuizFormRules::setLongQuizConfirmation(LongQuizConfirmation confirmation)
{
    m_longQuizConfirmation = std::move(confirmation);
}

void QuizFormRules::nameChanged()
{
    const bool hasName = !m_fields.quizName->text().trimmed().isEmpty();
    // The limit flag is dropped because a name edit cannot change the total; updateTotalPoints()
    // looks after the warning.
    bool totalWithinLimit = true;
    m_switchStart(hasName && areValuesValid(totalWithinLimit));
}

void QuizFormRules::numberChanged()
{
    if (quizfield::readNumber(m_fields.numberQ) <= 0) {
        m_switchStart(false);
        return;
    }
    bool totalWithinLimit = true;
    m_switchStart(areValuesValid(totalWithinLimit));
}

void QuizFormRules::pointsEdited(bool correctRespChanged, bool editingFinished)
{
    // Only the field just edited is reformatted, and only once editing has finished: 2.5 becomes
    // 2.50. Rewriting it during typing would disturb the user's input.
    QLineEdit *changed = correctRespChanged ? m_fields.pointsForCorrectResp : m_fields.pointsPerQ;
    double value = 0;
    // Reformatting runs this field's change handler once more.
    if (quizfield::readPoints(changed, &value) && editingFinished)
        changed->setText(quizfield::pointsText(value));

    double correct = 0;
    double responding = 0;
    const bool correctOk = quizfield::readPoints(m_fields.pointsForCorrectResp, &correct);
    const bool respondingOk = quizfield::readPoints(m_fields.pointsPerQ, &responding);
    if (correctOk && respondingOk) {
        updateTotalPoints(correct, responding);
        return;
    }
    // An empty total fails readTotal(), so later name or number edits cannot switch the start
    // button on while a points field is unreadable.
    m_fields.totalPointsPerQLabel2->setText(QString());
    m_switchStart(false);
    m_fields.totalPointsWarning->hide();
}

bool QuizFormRules::updateTotalPoints(double pointsForCorrectResp, double pointsPerQuestion)
{
    // The label is written first because areValuesValid() takes the total from it. With 600 and
    // 500 it shows 1100 in the user's format, the check fails, the start button goes off and the
    // warning appears.
    m_fields.totalPointsPerQLabel2->setText(QLocale().toString(pointsForCorrectResp + pointsPerQuestion, 'f', 2));
    bool totalWithinLimit = true;
    m_switchStart(areValuesValid(totalWithinLimit));
    if (totalWithinLimit) {
        m_fields.totalPointsWarning->hide();
        m_fields.totalPointsWarning->setText(QString());
        m_fields.totalPointsPerQLabel2->setStyleSheet(QStringLiteral("color: #000000"));
    } else {
        m_fields.totalPointsWarning->setText(text(TOTAL_MAX_POINTS_WARNING));
        m_fields.totalPointsWarning->show();
        m_fields.totalPointsPerQLabel2->setStyleSheet(QStringLiteral("color: red"));
    }
    return true;
}

// Works on plain values, without the widgets. The limit is inclusive. A count of 0 with a total of
// 1100 gives false and clears totalWithinLimit; a count of 0 with an empty total gives false but
// leaves it true.
bool QuizFormRules::valuesValid(int numberOfQuestions, const QString &quizName, const QString &totalText,
                                bool &totalWithinLimit)
{
    totalWithinLimit = true;
    bool valid = numberOfQuestions > 0 && !quizName.trimmed().isEmpty();
    double total = 0;
    if (valid)
        valid = quizfield::readTotal(totalText, &total) && total <= MAX_PERFORMANCE_POINTS_SUM_PER_Q;
    // The limit is judged on the total shown, whatever else is missing.
    if (quizfield::readTotal(totalText, &total) && total > MAX_PERFORMANCE_POINTS_SUM_PER_Q)
        totalWithinLimit = false;
    return valid;
}

bool QuizFormRules::areValuesValid(bool &totalWithinLimit) const
{
    return valuesValid(quizfield::readNumber(m_fields.numberQ), m_fields.quizName->text(),
                       m_fields.totalPointsPerQLabel2->text(), totalWithinLimit);
}

void QuizFormRules::start(const char *who)
{
    const int count = quizfield::readNumber(m_fields.numberQ);
    if (dlgConfirmQuizStart::isNeededFor(count, m_toolbar)) {
        if (!m_longQuizConfirmation) {
            // Without a confirmation the quiz is not started: remotes could
            // not answer beyond their limit.
            qCCritical(qxCategory).noquote()
                << QStringLiteral("%1::handleStartClicked: no long-quiz confirmation available")
                       .arg(QString::fromLatin1(who));
            return;
        }
        // The callback captures this, so the object must still exist when the confirmation calls
        // it. Until then nothing is recorded.
        m_longQuizConfirmation(count, m_form, [this] { confirmStart(); });
        return;
    }
    confirmStart();
}

void QuizFormRules::confirmStart()
{
    m_form->hide();
    // Called for their side effect: they store the name and the count in members, and
    // lastNumberOfQuestions() returns that count later.
    quizName();
    numberOfQuestions();
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = pointsPerQuestion();
    clsVellCourseSettings::g_lastQuizPointsForCorrectResp = pointsForCorrectResp();
    clsVellCourseSettings::g_lastQuizResultsSharing = shareResults();
    if (m_toolbar)
        m_toolbar->handleCreateQuiz();
}

std::optional<QString> QuizFormRules::takeInCountReply(QNetworkReply *reply)
{
    // Stays empty on success. Valid JSON without the count key is a success too and keeps the
    // previous m_quizCount.
    std::optional<QString> failure;
    if (reply->error() != QNetworkReply::NoError) {
        failure = text("Class info request failed due to a network error: ") + reply->errorString();
        qCritical() << "handleCourseQuizCountComplete" << reply->error();
    } else {
        const QByteArray body = reply->readAll();
        if (body.isEmpty()) {
            failure = text("Empty reply from course quiz count query");
        } else {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
            qCDebug(qxCategory) << "course quiz count:" << document;
            const QString countKey = QString::fromLatin1(JSON_KEY_COUNT);
            if (parseError.error != QJsonParseError::NoError)
                failure = text("Invalid data from course quiz count query");
            else if (document.isObject() && document.object().contains(countKey))
                m_quizCount = document.object().value(countKey).toInt(0);
        }
    }
    // Deletion is deferred, because this may run inside the handling of the reply's own finished
    // signal.
    reply->deleteLater();
    return failure;
}

void QuizFormRules::showWithDefaults()
{
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yy"));
    // Goes up on each showing, whether or not a quiz was created: a reply count of 4 proposes Quiz
    // 5, and a second showing without a new reply proposes Quiz 6.
    m_quizCount += 1;
    m_fields.quizName->setText(text("Quiz %1 - ").arg(m_quizCount) + date);
    m_fields.numberQ->setText(QString());
    const double correct = clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp;
    const double responding = clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion;
    m_fields.pointsForCorrectResp->setText(quizfield::pointsText(correct));
    m_fields.pointsPerQ->setText(quizfield::pointsText(responding));
    // Called explicitly because setText() emits no change signal when the text stays the same.
    updateTotalPoints(correct, responding);
    setShareResults(clsVellCourseSettings::g_lastQuizDefaultResultsSharing);
    // Has to follow the calls above, which may switch the button; the emptied number field leaves
    // nothing to start yet.
    m_switchStart(false);
    m_fields.numberQ->setFocus();
    if (IMainWindow::g_singleton)
        IMainWindow::g_singleton->makeItselfAsActiveApp();
    m_form->show();
}

QString QuizFormRules::quizName()
{
    m_quizName = m_fields.quizName->text();
    return m_quizName;
}

int QuizFormRules::numberOfQuestions()
{
    m_numberOfQuestions = quizfield::readNumber(m_fields.numberQ);
    return m_numberOfQuestions;
}

double QuizFormRules::pointsForCorrectResp()
{
    // Unreadable text stores and returns 0.
    quizfield::readPoints(m_fields.pointsForCorrectResp, &m_pointsForCorrectResp);
    return m_pointsForCorrectResp;
}

double QuizFormRules::pointsPerQuestion()
{
    quizfield::readPoints(m_fields.pointsPerQ, &m_pointsPerQuestion);
    return m_pointsPerQuestion;
}

bool QuizFormRules::shareResults()
{
    m_shareResults = m_fields.shareRadioButton->isChecked();
    return m_shareResults;
}

// Checks the wanted button instead of unchecking the other, as Qt ignores unchecking the checked
// button of an exclusive group.
void QuizFormRules::setShareResults(bool share)
{
    (share ? m_fields.shareRadioButton : m_fields.dontShareRadioButton)->setChecked(true);
}
