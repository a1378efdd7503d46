/*
 * Decides whether starting a class begins a new one, resumes the open one or asks the instructor.
 * A class status reply enters through evaluateClassStatus(), which remembers the open meeting,
 * steps m_state and then begins a session or opens the prompt; the prompt's answer enters through
 * carryOutDecision(). Both act on the outside only through the Actions passed in, and begin() is
 * where they meet: it leaves STATE_STARTED, after which decisions are refused until the state is
 * set anew. reset() and settleByLaunchDirective() set the state before a reply is evaluated.
 */
#include "ui/toolbar/ToolbarStartDecision.h"

#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString ToolbarStartDecision_kMeetingIdKey = QStringLiteral("meetingId");
const QString ToolbarStartDecision_kStartedKey = QStringLiteral("started");
const QString ToolbarStartDecision_kGroupsStateKey = QStringLiteral("groupsState");
const QString ToolbarStartDecision_kGroupsActive = QStringLiteral("ACTIVE");

struct ToolbarStartDecisionDirectiveRow
{
    const char *text;
    ToolbarStartDecision::LaunchDirective directive;
};

// A directive missing from this table is read as Unrecognized, so a new LaunchDirective value
// needs a row here as well.
const ToolbarStartDecisionDirectiveRow ToolbarStartDecision_kDirectives[] = {
    {"startclass", ToolbarStartDecision::LaunchDirective::StartClass},
    {"startpoll", ToolbarStartDecision::LaunchDirective::StartPoll},
    {"startquiz", ToolbarStartDecision::LaunchDirective::StartQuiz},
};

} // namespace

// Compares the whole text without regard to case: "StartPoll" matches, "startpoll " with a
// trailing blank does not. None and Unrecognized stay apart, so a caller can tell no directive
// from one it does not know.
ToolbarStartDecision::LaunchDirective ToolbarStartDecision::readLaunchDirective(const QString &directive)
{
    if (directive.isEmpty())
        return LaunchDirective::None;
    for (const ToolbarStartDecisionDirectiveRow &row : ToolbarStartDecision_kDirectives) {
        if (directive.compare(QLatin1String(row.text), Qt::CaseInsensitive) == 0)
            return row.directive;
    }
    return LaunchDirective::Unrecognized;
}

ToolbarStartDecision::ClassStatus ToolbarStartDecision::readClassStatus(const QJsonDocument &doc)
{
    ClassStatus status;
    // A null document, as left by a failed parse, is no array either and ends here.
    if (!doc.isArray()) {
        status.kind = ClassStatus::UNEXPECTED;
        return status;
    }
    const QJsonArray classes = doc.array();
    if (classes.isEmpty())
        return status;
    // With several open classes none is picked, since nothing here tells which one to resume.
    if (classes.size() > 1) {
        status.kind = ClassStatus::UNEXPECTED;
        return status;
    }
    // toString() gives "" for a missing or non-string value, as the reply's
    // optional keys require.
    const QJsonObject openClass = classes.at(0).toObject();
    // One entry is enough to count as an open class, whatever it contains: [{}] gives an empty
    // meetingId. carryOutDecision() therefore tests the id before asking for that meeting's end.
    status.kind = ClassStatus::ONE_CLASS_OPEN;
    status.meetingId = openClass.value(ToolbarStartDecision_kMeetingIdKey).toString();
    status.started = openClass.value(ToolbarStartDecision_kStartedKey).toString();
    status.groupsActive =
        openClass.value(ToolbarStartDecision_kGroupsStateKey).toString() == ToolbarStartDecision_kGroupsActive;
    return status;
}

// Computes the step without taking it; evaluateClassStatus() stores and acts on it. An open class
// leads from STATE_UNDECIDED to the prompt, but from STATE_BY_LAUNCH_DIRECTIVE straight to
// resuming. A class already under way keeps its state.
ToolbarStartDecision::Transition ToolbarStartDecision::nextOnClassStatus(int current, bool classOpen)
{
    switch (current) {
    case STATE_UNDECIDED:
        return {classOpen ? STATE_ASKING : STATE_NO_CLASS_OPEN, false};
    case STATE_BY_LAUNCH_DIRECTIVE:
        return {classOpen ? STATE_RESUME : STATE_START_NEW, false};
    case STATE_START_NEW:
    case STATE_RESUME:
    case STATE_STARTED:
        return {current, false};
    default:
        // A second reply while the prompt is open, or a value nobody sets.
        return {classOpen ? STATE_ASKING : STATE_NO_CLASS_OPEN, true};
    }
}

bool ToolbarStartDecision::decisionNeedsGate(Decision::DECIDED_t decision)
{
    // Values outside the enum need the gate too; only a cancel, which begins no class, goes
    // without.
    return decision != Decision::DECIDED_CANCEL;
}

// The course and its remembered meeting survive, so decisionOnClassStatusFailure() can still use
// them on the next attempt. adoptCourse() drops them once the course changes.
void ToolbarStartDecision::reset()
{
    m_state = STATE_UNDECIDED;
    m_startOption = IMainToolbarWindow::START_CLASS_NONE;
}

// Has to come after reset(), which would undo it, and before evaluateClassStatus(), which reads it
// to skip the prompt.
void ToolbarStartDecision::settleByLaunchDirective()
{
    m_state = STATE_BY_LAUNCH_DIRECTIVE;
}

void ToolbarStartDecision::adoptCourse(const QString &courseId)
{
    // Repeated replies for one course keep what is known of its meeting; a new course must not
    // inherit the old one's id, or the wrong meeting could be resumed or ended.
    if (courseId == m_courseId)
        return;
    m_courseId = courseId;
    m_meetingId.clear();
    m_meetingCourseId.clear();
    m_started.clear();
    m_groupsActive = false;
}

void ToolbarStartDecision::evaluateClassStatus(const QString &courseId, const QJsonDocument &doc, Actions &actions)
{
    adoptCourse(courseId);
    const ClassStatus status = readClassStatus(doc);
    // Only logged; classOpen() alone picks the path below.
    if (status.kind == ClassStatus::UNEXPECTED)
        qCWarning(qxCategory) << "Should not get here";

    if (status.classOpen()) {
        m_meetingId = status.meetingId;
        m_meetingCourseId = courseId;
        m_started = status.started;
        m_groupsActive = status.groupsActive;
    } else {
        // Comes before the switch, and so before beginSession(), the same order that resume() and
        // startNewAfterEnd() keep.
        actions.connectLiveChannel(false, false, QString());
    }

    // Kept because moveTo() overwrites m_state, while the resume case below must still know
    // whether a launch directive led there.
    const int previous = m_state;
    const Transition transition = nextOnClassStatus(previous, status.classOpen());
    if (transition.unknownCurrent)
        qCWarning(qxCategory) << "continueHandleReceivedClassStatus"
                              << "unknown state" << previous;
    moveTo(transition.next);

    switch (transition.next) {
    case STATE_NO_CLASS_OPEN:
    case STATE_START_NEW:
        begin(IMainToolbarWindow::START_CLASS_NEW, actions);
        break;
    case STATE_RESUME:
        // A launch directive's resume needs the live channel and the group
        // types just as a resume chosen in the prompt does.
        if (previous == STATE_BY_LAUNCH_DIRECTIVE)
            resume(actions);
        else
            begin(IMainToolbarWindow::START_CLASS_RESUME, actions);
        break;
    case STATE_ASKING:
        qCDebug(qxCategory) << "continueHandleReceivedClassStatus"
                            << "showing dialog to ask to resume";
        // Nothing begins yet; that waits for carryOutDecision(). A missing or unreadable start
        // time gives an invalid QDateTime, so the receiver must be ready for one; the raw text
        // goes along with it.
        actions.askToResume(m_started, QDateTime::fromString(m_started, Qt::ISODateWithMs));
        break;
    default:
        break;
    }
}

bool ToolbarStartDecision::acceptsDecision() const
{
    if (m_state != STATE_STARTED)
        return true;
    qCWarning(qxCategory) << "handleDecidedClassResume"
                          << "unexpected call with course already started";
    return false;
}

void ToolbarStartDecision::carryOutDecision(Decision::DECIDED_t decision, Actions &actions)
{
    // Checked again: a status reply may have begun the class while the
    // decision waited for the class-start gate.
    if (!acceptsDecision())
        return;
    switch (decision) {
    case Decision::DECIDED_RESUME_SESSION:
        resume(actions);
        break;
    case Decision::DECIDED_START_NEW_SESSION:
        if (m_meetingId.isEmpty() || m_meetingCourseId != m_courseId) {
            // An end request needs a class of this course to name.
            qCDebug(qxCategory) << "continueHandleDecidedClassResume"
                                << "no open class of this course to end";
            startNewAfterEnd(actions);
            break;
        }
        // Only asks for the end of the old meeting. m_state stays as it is, so the later
        // DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING is still accepted and begins the
        // new class.
        actions.endMeetingBeforeNewClass(m_meetingId);
        break;
    case Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING:
        startNewAfterEnd(actions);
        break;
    case Decision::DECIDED_CANCEL:
        actions.cancelClassStart();
        break;
    default:
        qCCritical(qxCategory) << int(decision) << " Critical error: unexpected value";
        // No session begins and the state is kept, so a valid decision can still follow.
        actions.showAfterUnexpectedDecision(int(decision));
        break;
    }
}

// Falls back on an earlier reply when the status cannot be had. If that reply named meeting M1 for
// course A, a failure for A chooses to end M1 first; a failure for course B starts a new class
// directly, as no meeting of B is known.
Decision::DECIDED_t ToolbarStartDecision::decisionOnClassStatusFailure(const QString &courseId) const
{
    const bool ownOpenClass = !m_meetingId.isEmpty() && m_meetingCourseId == courseId && m_courseId == courseId;
    return ownOpenClass ? Decision::DECIDED_START_NEW_SESSION
                        : Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING;
}

void ToolbarStartDecision::moveTo(int next)
{
    if (next == m_state)
        qCDebug(qxCategory) << "continueHandleReceivedClassStatus"
                            << "no state change from" << m_state;
    else
        qCDebug(qxCategory) << "continueHandleReceivedClassStatus"
                            << "change from" << m_state << "to" << next;
    m_state = next;
}

void ToolbarStartDecision::begin(IMainToolbarWindow::START_CLASS_t option, Actions &actions)
{
    // The option is in place before beginSession() runs, so code called from there finds the
    // current choice and not the previous one.
    m_startOption = option;
    actions.beginSession();
    m_state = STATE_STARTED;
}

void ToolbarStartDecision::resume(Actions &actions)
{
    // The id is passed as it stands and is empty if the reply carried none.
    actions.connectLiveChannel(true, true, m_meetingId);
    // Lasts only while beginSession() runs, as begin() then replaces it with STATE_STARTED.
    m_state = STATE_RESUME;
    begin(IMainToolbarWindow::START_CLASS_RESUME, actions);
    actions.offerQuestionTypes(m_groupsActive);
}

// Shared by the decision that follows an ended meeting and the one that finds no meeting to end.
// Unlike resume() it offers no question types, as m_groupsActive describes the class that was open
// before.
void ToolbarStartDecision::startNewAfterEnd(Actions &actions)
{
    actions.connectLiveChannel(false, false, QString());
    m_state = STATE_START_NEW;
    begin(IMainToolbarWindow::START_CLASS_NEW, actions);
}
