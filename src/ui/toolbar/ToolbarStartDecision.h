#pragma once

#include <QDateTime>
#include <QJsonDocument>
#include <QString>

#include "util/Decision.h"
#include "ui/toolbar/IMainToolbarWindow.h"

// How a toolbar begins a class: from the course's class-status reply and the
// instructor's answer in the resume prompt it decides whether to begin a new
// class, resume the open one, ask, or end the open one first. Both toolbars
// hold one and let their class-start slots delegate to it; what each step
// does to windows, the live channel and the class session service stays in
// the toolbar behind Actions.
//
// It also remembers the open class (meeting) that the last status of the
// current course reported, and from which course it came: a new course
// forgets it, so a failed status request never ends another course's class.
//
// GUI thread only; no locks.
class ToolbarStartDecision
{
public:
    // The decision's values, as the toolbars log them.
    enum State : int {
        STATE_UNDECIDED = 0,
        STATE_BY_LAUNCH_DIRECTIVE = 1, // resume an open class without asking
        STATE_ASKING = 3,              // the resume prompt waits for the instructor
        STATE_NO_CLASS_OPEN = 4,
        STATE_START_NEW = 5,
        STATE_RESUME = 6,
        STATE_STARTED = 7, // the class session has been begun
    };

    enum class LaunchDirective { None, StartClass, StartPoll, StartQuiz, Unrecognized };

    // The class-status reply: the course's classes that have not ended.
    struct ClassStatus
    {
        enum Kind { NO_CLASS_OPEN, ONE_CLASS_OPEN, UNEXPECTED };
        Kind kind = NO_CLASS_OPEN;
        QString meetingId;
        QString started; // ISO 8601 with milliseconds, as the cloud sent it
        bool groupsActive = false;

        bool classOpen() const { return kind == ONE_CLASS_OPEN; }
    };

    struct Transition
    {
        int next = STATE_UNDECIDED;
        bool unknownCurrent = false; // the current value was 3, 4 or out of range
    };

    // What the toolbar does at each step; each toolbar implements it over its
    // own members (class info, class session service, prompt, menus).
    class Actions
    {
    public:
        virtual ~Actions() = default;
        // Connect the course's live channel (handleConnectPusher).
        virtual void connectLiveChannel(bool withReactions, bool resumedClass, const QString &meetingId) = 0;
        // The toolbar's beginClassSession: it reads startOption() and
        // runningMeetingId() when it creates the class session service.
        virtual void beginSession() = 0;
        virtual void askToResume(const QString &startedText, const QDateTime &startedUtc) = 0;
        // End the open class without an exit poll; the class session service
        // answers with DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING.
        virtual void endMeetingBeforeNewClass(const QString &meetingId) = 0;
        // Offer the group question types when the resumed class has groups.
        virtual void offerQuestionTypes(bool groupsActive) = 0;
        virtual void cancelClassStart() = 0;
        // A decision value outside the four: show the toolbar again.
        virtual void showAfterUnexpectedDecision(int decision) = 0;
    };

    // Case-insensitive: "startclass", "startpoll", "startquiz".
    static LaunchDirective readLaunchDirective(const QString &directive);
    // Anything but an array of one object counts as no class open; an
    // array of more than one, or no array at all, is UNEXPECTED.
    static ClassStatus readClassStatus(const QJsonDocument &doc);
    static Transition nextOnClassStatus(int current, bool classOpen);
    // The resume prompt's answers go through the toolbar's class-start gate,
    // except a cancel.
    static bool decisionNeedsGate(Decision::DECIDED_t decision);

    int state() const { return m_state; }
    IMainToolbarWindow::START_CLASS_t startOption() const { return m_startOption; }
    QString runningMeetingId() const { return m_meetingId; }
    bool isGroupsActive() const { return m_groupsActive; }

    // Every showing of the toolbar and every class start: undecided, no option.
    void reset();
    // A launch directive was processed: an open class is resumed unasked.
    void settleByLaunchDirective();
    // A new course id forgets the open class of the previous course.
    void adoptCourse(const QString &courseId);

    // The status reply of `courseId`'s class: records an open class, then
    // moves the decision and acts on it.
    void evaluateClassStatus(const QString &courseId, const QJsonDocument &doc, Actions &actions);

    // False, with the warning, once the class session has been begun.
    bool acceptsDecision() const;
    void carryOutDecision(Decision::DECIDED_t decision, Actions &actions);

    // What a failed class-status request of `courseId` decides: end the open
    // class first only when this course's own status reported it.
    Decision::DECIDED_t decisionOnClassStatusFailure(const QString &courseId) const;

private:
    void moveTo(int next);
    void begin(IMainToolbarWindow::START_CLASS_t option, Actions &actions);
    void resume(Actions &actions);
    void startNewAfterEnd(Actions &actions);

    int m_state = STATE_UNDECIDED;
    IMainToolbarWindow::START_CLASS_t m_startOption = IMainToolbarWindow::START_CLASS_NONE;
    QString m_courseId;
    QString m_meetingId;
    QString m_meetingCourseId; // the course whose status reported m_meetingId
    QString m_started;
    bool m_groupsActive = false;
};
