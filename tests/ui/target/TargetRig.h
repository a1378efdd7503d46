#pragma once
// What the target viewer and grader tests share: target questions with a
// plain-coloured image and student clicks, the colours of the theme's click
// images, and mouse input. The widgets take their theme through the custom
// controls' ToolbarRig.

#include "api/clsQuestionTypes.h"
#include "data/clsPollingResults.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "util/AnswerBody.h"
#include "util/clsUPixmap.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <memory>

namespace targetrig {

// Centre colours of the theme's click images.
inline const QColor kAnonymous(0xb7, 0xba, 0xbf);
inline const QColor kUngraded(0xb1, 0x58, 0xd1);
inline const QColor kCorrect(0x2f, 0xbc, 0x5f);
inline const QColor kIncorrect(0xcc, 0x11, 0x00);
// The question image's one colour.
inline const QColor kImage(20, 40, 200);

// One student's answer: graded or not, and the clicks with their correct flags.
struct Answer
{
    bool graded = false;
    QList<TargetAnswerLocation> clicks;
};

inline TargetAnswerLocation click(double x, double y, bool correct = false)
{
    TargetAnswerLocation location;
    location.answerCorrect = correct;
    location.x = x;
    location.y = y;
    return location;
}

// A target question whose image is one colour, with the given answers.
inline std::unique_ptr<clsQuestionResults> makeQuestion(QSize imageSize, const QList<Answer> &answers = {},
                                                        bool anonymous = false)
{
    QPixmap picture(imageSize);
    if (!imageSize.isEmpty())
        picture.fill(kImage);
    auto question = std::make_unique<clsQuestionResults>(clsUPixmap(picture), 3, false, QStringLiteral("Target"));
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_TARGET;
    question->m_isAnonymous = anonymous;
    AnswerBody &body = question->m_pollingResults->m_answerBody;
    int n = 0;
    for (const Answer &a : answers) {
        TargetGradedAnswerData data;
        data.answerGraded = a.graded;
        data.answerId = QStringLiteral("answer-%1").arg(++n);
        data.userId = QStringLiteral("user-%1").arg(n);
        data.answerLocations = a.clicks;
        body.targetGradedAnswers.append(data);
    }
    body.count = answers.size();
    question->m_pollingResults->m_hasAnswers = !answers.isEmpty();
    return question;
}

inline QColor pixel(QWidget *widget, QPoint p)
{
    return widget->grab().toImage().pixelColor(p);
}

inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), changed, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Mouse input to a child widget at points given in its parent's coordinates,
// so a moving child still gets the pointer where the parent sees it.
inline void sendToChild(QWidget *child, QEvent::Type type, QPoint parentPoint)
{
    sendMouse(child, type, parentPoint - child->pos());
}

// A left press, the moves and a release, at points of the widget, or of its
// parent when inParent is set.
inline void drag(QWidget *widget, QPoint from, const QList<QPoint> &through, QPoint to, bool inParent = false)
{
    const auto send = [widget, inParent](QEvent::Type type, QPoint p) {
        if (inParent)
            sendToChild(widget, type, p);
        else
            sendMouse(widget, type, p);
    };
    send(QEvent::MouseButtonPress, from);
    for (const QPoint &p : through)
        send(QEvent::MouseMove, p);
    send(QEvent::MouseMove, to);
    send(QEvent::MouseButtonRelease, to);
}

} // namespace targetrig
