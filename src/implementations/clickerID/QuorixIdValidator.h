#pragma once
// Validator of a line edit in which a remote identifier is typed: eight hex
// digits with a correct check byte. The edit's border and the label turn red
// on refused input and are validated again a little later.

#include <QRegularExpressionValidator>

class QLabel;
class QLineEdit;
class QTimer;

class QuorixIdValidator : public QRegularExpressionValidator
{
    Q_OBJECT

public:
    static constexpr int kResetIntervalMs = 2000;

    explicit QuorixIdValidator(QObject *parent = nullptr, QLineEdit *lineEdit = nullptr, QLabel *label = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    bool checkSum(const QString &id) const;

    // Delay before refused input is validated again (kResetIntervalMs).
    void setResetInterval(int ms) { m_resetIntervalMs = ms; }
    int resetInterval() const { return m_resetIntervalMs; }

private slots:
    void cb();

private:
    QLineEdit *m_lineEdit;
    QLabel *m_label;
    QTimer *m_resetTimer;
    int m_resetIntervalMs = kResetIntervalMs;
};
