/*
 * Checks a typed identifier in two stages, first against the eight-digit pattern and then by its
 * check byte, and shows the result on an optional line edit and label. Refused input starts a
 * single-shot timer, whose timeout validates the text then in the edit and so can clear the red
 * marking.
 */
#include "implementations/clickerID/QuorixIdValidator.h"

#include "implementations/clickerID/quorixRemoteIDValidator.h"
#include "util/qxlog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

namespace {
const char *const kIdValidatorInvalidBorder = "border: 2px solid red";
const char *const kIdValidatorInvalidLabel = "color: red";
const char *const kIdValidatorNormalLabel = "color: black";
} // namespace

QuorixIdValidator::QuorixIdValidator(QObject *parent, QLineEdit *lineEdit, QLabel *label)
    : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{8,8}")), parent)
    , m_lineEdit(lineEdit)
    , m_label(label)
    , m_resetTimer(new QTimer(this))
{
    m_resetTimer->setSingleShot(true);
    connect(m_resetTimer, &QTimer::timeout, this, &QuorixIdValidator::cb);
}

QValidator::State QuorixIdValidator::validate(QString &input, int &pos) const
{
    const QValidator::State state = QRegularExpressionValidator::validate(input, pos);
    switch (state) {
    case QValidator::Invalid:
        QApplication::beep();
        if (m_lineEdit)
            m_lineEdit->setStyleSheet(QString::fromLatin1(kIdValidatorInvalidBorder));
        if (m_label)
            m_label->setStyleSheet(QString::fromLatin1(kIdValidatorInvalidLabel));
        // Starting a running timer again restarts its wait, so a burst of refused keys leads to
        // one new validation after the last of them.
        m_resetTimer->start(m_resetIntervalMs);
        return QValidator::Invalid;
    case QValidator::Intermediate:
        break;
    case QValidator::Acceptable:
        // The pattern alone accepts any eight hex digits, so the check byte is tested only once
        // all are present.
        if (!checkSum(input)) {
            // Eight digits with a wrong check byte never become acceptable.
            QApplication::beep();
            return QValidator::Intermediate;
        }
        break;
    }
    if (m_lineEdit)
        m_lineEdit->setStyleSheet(QString());
    if (m_label)
        m_label->setStyleSheet(QString::fromLatin1(kIdValidatorNormalLabel));
    return state;
}

bool QuorixIdValidator::checkSum(const QString &id) const
{
    return quorixRemoteIDValidator::checkSum(id);
}

void QuorixIdValidator::cb()
{
    qCDebug(qxCategory) << "timer cb";
    if (!m_lineEdit)
        return;
    // validate() takes its arguments by non-const reference, so it gets local copies.
    QString text = m_lineEdit->text();
    int pos = m_lineEdit->cursorPosition();
    validate(text, pos);
}
