#pragma once
// Lookups into the quick-start quiz screen of a quick-start window, the
// values a saved state is compared with, and the statics the windows write.

#include "api/clsVellCourseSettings.h"

#include <QDate>
#include <QQuickItem>
#include <QQuickWidget>
#include <QString>
#include <QVariant>

inline QQuickItem *quickQuizItem(QQuickWidget *widget, const char *objectName)
{
    QQuickItem *root = widget ? widget->rootObject() : nullptr;
    if (!root)
        return nullptr;
    if (root->objectName() == QLatin1String(objectName))
        return root;
    return root->findChild<QQuickItem *>(QString::fromLatin1(objectName));
}

inline QString quickQuizText(QQuickWidget *widget, const char *objectName)
{
    QQuickItem *item = quickQuizItem(widget, objectName);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(objectName);
}

inline void setQuickQuizText(QQuickWidget *widget, const char *objectName, const QString &text)
{
    if (QQuickItem *item = quickQuizItem(widget, objectName))
        item->setProperty("text", text);
}

inline QString fallbackQuizName(int counter)
{
    return QStringLiteral("Quiz %1 - ").arg(counter) + QDate::currentDate().toString(QStringLiteral("MM/dd/yy"));
}

// Puts the process-wide quiz scoring back as start-up leaves it.
struct QuizScoringStatics
{
    QuizScoringStatics() { reset(); }
    ~QuizScoringStatics() { reset(); }
    static void reset()
    {
        clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp = 0;
        clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = 0;
        clsVellCourseSettings::g_lastQuizDefaultResultsSharing = false;
        clsVellCourseSettings::g_lastQuizPointsForCorrectResp = 0;
        clsVellCourseSettings::g_lastQuizPointsPerQuestion = 0;
        clsVellCourseSettings::g_lastQuizResultsSharing = false;
    }
};
