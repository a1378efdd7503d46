#pragma once
// The rules and values the widget quiz forms share: the set-up panel
// (QuizConfig and its pre-authored twin) and the stand-alone quick-start
// window. Each form builds its own widgets and keeps its own slots; the slots
// hand over to this object. What differs between the forms is given to the
// constructor: which start button follows the values and whether the texts
// are translated.

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class IMainToolbarWindow;
class QDoubleValidator;
class QLabel;
class QNetworkReply;
class QRadioButton;
class QWidget;

class QuizFormRules
{
public:
    static constexpr double MAX_PERFORMANCE_POINTS_SUM_PER_Q = 1000.0;
    static constexpr const char *JSON_KEY_COUNT = "count";
    static constexpr const char *TOTAL_MAX_POINTS_WARNING =
        "The total points possible per question must be less than 1000.";

    // Shows the long-quiz confirmation for a quiz of the given number of
    // questions over parent; calls onConfirmed when the instructor continues.
    using LongQuizConfirmation =
        std::function<void(int numberOfQuestions, QWidget *parent, std::function<void()> onConfirmed)>;

    // The form's widgets the rules read and write; each form's widget set
    // extends it.
    struct Fields
    {
        QLineEdit *quizName = nullptr;
        QLineEdit *numberQ = nullptr;
        QLineEdit *pointsForCorrectResp = nullptr;
        QLineEdit *pointsPerQ = nullptr;
        QLabel *totalPointsPerQLabel2 = nullptr; // the total
        QLabel *totalPointsWarning = nullptr;
        QRadioButton *shareRadioButton = nullptr;
        QRadioButton *dontShareRadioButton = nullptr;
    };

    // context: the translation context of the texts, or null for fixed texts;
    // switchStart: enables or disables the start button the values govern.
    QuizFormRules(QWidget *form, const char *context, IMainToolbarWindow *toolbar,
                  std::function<void(bool)> switchStart);

    // Sets the validators on the built fields, hides the warning and routes
    // the fields' changes and count replies to the form's slots.
    template <class Form>
    void attach(Form *form, const Fields &fields);

    // Whether the values allow a start; totalWithinLimit turns false only for
    // a readable total above the limit.
    static bool valuesValid(int numberOfQuestions, const QString &quizName, const QString &totalText,
                            bool &totalWithinLimit);

    // The text translated in the form's context; as it stands without one.
    QString text(const char *source) const;
    const char *context() const { return m_context; }
    IMainToolbarWindow *toolbar() const { return m_toolbar; }
    QNetworkAccessManager *networkAccessManager() const { return m_networkAccessManager; }
    void setLongQuizConfirmation(LongQuizConfirmation confirmation);

    void nameChanged();
    void numberChanged();
    void pointsEdited(bool correctRespChanged, bool editingFinished);
    bool updateTotalPoints(double pointsForCorrectResp, double pointsPerQuestion);
    bool areValuesValid(bool &totalWithinLimit) const;

    // Asks first when a long quiz would exceed what remotes support; who
    // names the form in the log.
    void start(const char *who);
    // Hides the form, keeps the values as the last-used ones and lets the
    // toolbar create the quiz.
    void confirmStart();
    // Takes in a count reply and releases it; the failure text when it failed.
    std::optional<QString> takeInCountReply(QNetworkReply *reply);
    // Fills the course defaults under the next default name and shows the form.
    void showWithDefaults();

    // The getters read their field and keep the value as the last read.
    QString quizName();
    int numberOfQuestions();
    int lastNumberOfQuestions() const { return m_numberOfQuestions; }
    double pointsForCorrectResp();
    double pointsPerQuestion();
    bool shareResults();
    void setShareResults(bool share);

private:
    void attachFields(const Fields &fields);

    QWidget *m_form;
    const char *m_context;
    IMainToolbarWindow *m_toolbar;
    std::function<void(bool)> m_switchStart;
    Fields m_fields;
    int m_quizCount = 1;
    QString m_quizName;
    int m_numberOfQuestions = 1;
    double m_pointsForCorrectResp = 0;
    double m_pointsPerQuestion = 0;
    bool m_shareResults = false;
    QDoubleValidator *m_pointsValidator = nullptr;
    QNetworkAccessManager *m_networkAccessManager = nullptr;
    LongQuizConfirmation m_longQuizConfirmation;
};

template <class Form>
void QuizFormRules::attach(Form *form, const Fields &fields)
{
    attachFields(fields);
    QObject::connect(fields.quizName, &QLineEdit::textChanged, form, &Form::handleQuizNameChanged);
    QObject::connect(fields.numberQ, &QLineEdit::textChanged, form, &Form::handleNumOfQuestionsChanged);
    QObject::connect(fields.numberQ, &QLineEdit::editingFinished, form, &Form::handleEditingFinished);
    QObject::connect(fields.pointsForCorrectResp, &QLineEdit::textChanged, form,
                     &Form::handlePointsForCorrectRespChanged);
    QObject::connect(fields.pointsForCorrectResp, &QLineEdit::editingFinished, form,
                     &Form::handlePointsForCorrectRespEditingFinished);
    QObject::connect(fields.pointsPerQ, &QLineEdit::textChanged, form, &Form::handlePointsPerQChanged);
    QObject::connect(fields.pointsPerQ, &QLineEdit::editingFinished, form, &Form::handlePointsPerQEditingFinished);
    QObject::connect(m_networkAccessManager, &QNetworkAccessManager::finished, form,
                     &Form::handleCourseQuizCountComplete);
}
