/*
 * Fills the style sheet strings from Qt resource files: the constructor runs four prepare steps,
 * and each passes its resource paths to loadStyleSheet() and keeps the returned text in a member.
 */
#include "implementations/StyleSheet.h"

#include "util/qxlog.h"

#include <QFile>

const QString StyleSheet::STYLE_PATH_PLACEHOLDER = QStringLiteral("<stylePath>");
const QString StyleSheet::STYLE_PATH = QStringLiteral(":/styles/");

StyleSheet::StyleSheet()
{
    prepareNoConnectionStyle();
    prepareAboutAppStyle();
    prepareQuizzingSetupStyle();
    prepareQuizConfigStyle();
}

QString StyleSheet::loadStyleSheet(const QString &path, const char *logName)
{
    QString sheet;
    QFile file(path);
    // A failed open leaves sheet empty; the steps below then run on an empty string, and the
    // caller gets no error.
    if (file.open(QIODevice::ReadOnly))
        sheet = QString::fromUtf8(file.readAll());

    qCDebug(qxCategory) << logName << sheet;

    // STYLE_PATH ends in a slash, so a file name can follow the placeholder directly: the
    // placeholder followed by a.png becomes :/styles/a.png.
    sheet.replace(STYLE_PATH_PLACEHOLDER, STYLE_PATH);
    qCDebug(qxCategory) << logName << sheet;
    return sheet;
}

void StyleSheet::prepareMainStyle() {}

void StyleSheet::prepareNoConnectionStyle()
{
    m_noConnectionStyleSheet =
        loadStyleSheet(QStringLiteral(":/styles/noConnectionStyle.qss"), "m_noConnectionStyleSheet=");
}

void StyleSheet::prepareAboutAppStyle()
{
    m_aboutAppStyleSheet = loadStyleSheet(QStringLiteral(":/styles/aboutAppStyle.qss"), "m_aboutAppStyleSheet=");
}

void StyleSheet::prepareQuizzingSetupStyle()
{
    m_quizzingSetupStyleSheet =
        loadStyleSheet(QStringLiteral(":/styles/quizzingSetupStyle.qss"), "m_quizzingSetupStyleSheet=");
    m_quizzingV2SetupStyleSheet =
        loadStyleSheet(QStringLiteral(":/styles/quizzingV2SetupStyle.qss"), "m_quizzingV2SetupStyleSheet=");
}

void StyleSheet::prepareQuizConfigStyle()
{
    m_quizConfigStyleSheet = loadStyleSheet(QStringLiteral(":/styles/quizConfigStyle.qss"), "m_quizConfigStyleSheet=");
}
