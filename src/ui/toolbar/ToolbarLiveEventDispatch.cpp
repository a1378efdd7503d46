/*
 * Turns a session message into at most one call on the target by looking up its kind in a table.
 * For a binary frame the parser supplies the kind and the document; for a live-channel event the
 * wrapper's key is the kind and its value the document. Both roads then meet in
 * toolbarDispatchKind(), which logs the document where the table asks for it and runs the handler.
 * Handlers read their fields leniently, so an incomplete document still reaches the target, with
 * default values in place of what is missing.
 */
#include "ui/toolbar/ToolbarLiveEventDispatch.h"

#include "api/clsVellSocketJsonParser.h"
#include "ui/toolbar/IToolbarLiveEventTarget.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace {

using Target = IToolbarLiveEventTarget;

// Missing or mistyped members read as empty text, 0 or false.
QJsonValue toolbarDispatchField(const QJsonDocument &doc, const char *key)
{
    // An array or null document has no members and gives Undefined, just like an object without
    // the key. The callers' toString(), toBool() and toInt() then fall back to their defaults.
    return doc.isObject() ? doc.object().value(QLatin1String(key)) : QJsonValue(QJsonValue::Undefined);
}

QString toolbarDispatchText(const QJsonDocument &doc, const char *key)
{
    return toolbarDispatchField(doc, key).toString();
}

void toolbarDispatchJoined(const QJsonDocument &doc, Target &target)
{
    // array() is empty when the document holds an object. In that case no participant is logged
    // here, but the target still receives the document.
    const QJsonArray joined = doc.array();
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QJsonObject participant = joined.at(i).toObject();
        // The two texts go into one arg() call, which fills both places in a single pass, so a
        // name that contains "%3" is not itself expanded.
        qCInfo(qxCategory).noquote() << QStringLiteral("Joined[%1]: %2 id:%3")
                                            .arg(i)
                                            .arg(participant.value(QLatin1String("name")).toString(),
                                                 participant.value(QLatin1String("userId")).toString());
    }
    target.classSessionJoined(doc);
}

void toolbarDispatchCheckIn(const QJsonDocument &doc, Target &target)
{
    qCDebug(qxCategory).noquote() << "attendance checkin" << toolbarDispatchText(doc, "attendanceId");
    // This member may be a whole array or object, so it is logged through value(), which scrubs
    // nested JSON as a document.
    qCDebug(qxCategory).noquote() << "attendanceSessionCheckIns"
                                  << ToolbarLogScrub::value(toolbarDispatchField(doc, "attendanceSessionCheckIns"));
    target.attendanceCheckInReceived(doc);
}

void toolbarDispatchAttendanceEnd(const QJsonDocument &doc, Target &)
{
    qCDebug(qxCategory).noquote() << "attendance end" << toolbarDispatchText(doc, "attendanceId");
}

void toolbarDispatchLeft(const QJsonDocument &doc, Target &target)
{
    qCInfo(qxCategory).noquote() << "Left:" << toolbarDispatchText(doc, "name")
                                 << "userId:" << toolbarDispatchText(doc, "userId");
    target.classSessionLeft(doc);
}

void toolbarDispatchSession(const QJsonDocument &doc, Target &)
{
    // value() also renders a numeric id, for which toString() on the JSON value would give empty
    // text.
    qCInfo(qxCategory).noquote() << "Session:" << ToolbarLogScrub::value(toolbarDispatchField(doc, "id"));
}

void toolbarDispatchGeolocation(const QJsonDocument &doc, Target &target)
{
    // A missing flag reads as false, so the target is then told that geolocation is not suspended.
    const bool suspended = toolbarDispatchField(doc, "geoLocationSuspended").toBool();
    qCDebug(qxCategory).noquote() << "geoLocationSuspended=" << ToolbarLogScrub::flag(suspended);
    target.attendanceSessionGeolocationSuspendChanged(toolbarDispatchText(doc, "attendanceId"),
                                                      toolbarDispatchText(doc, "classSessionId"), suspended);
}

void toolbarDispatchSubmitQuiz(const QJsonDocument &, Target &)
{
    // Submissions are counted from the live channel's own event of this name.
}

void toolbarDispatchQuestion(const QJsonDocument &doc, Target &target)
{
    const QString sessionId = toolbarDispatchText(doc, "sessionId");
    // toInt() gives 0 for anything but a whole JSON number: 3 stays 3, while "3" and 2.5 both
    // become 0.
    const int questionType = toolbarDispatchField(doc, "questionType").toInt();
    const bool isAnonymous = toolbarDispatchField(doc, "isAnonymous").toBool();
    qCDebug(qxCategory).noquote() << "sessionId=" << sessionId << " questionType= " << questionType
                                  << " isAnonymous= " << ToolbarLogScrub::flag(isAnonymous);
    target.sessionQuestionEventReceived(sessionId, questionType, isAnonymous);
}

// The kinds that carry nothing but their session id.
template <void (Target::*Signal)(const QString &)>
void toolbarDispatchSessionIdOnly(const QJsonDocument &doc, Target &target)
{
    // The target's method is a template argument, so each instantiation is a plain function with
    // the signature the table's act column needs.
    const QString sessionId = toolbarDispatchText(doc, "sessionId");
    qCDebug(qxCategory).noquote() << "sessionId=" << sessionId;
    (target.*Signal)(sessionId);
}

void toolbarDispatchSlide(const QJsonDocument &doc, Target &target)
{
    const QString sessionId = toolbarDispatchText(doc, "sessionId");
    const QString slideType = toolbarDispatchText(doc, "slideType");
    qCDebug(qxCategory).noquote() << "sessionId=" << sessionId << " slideType= " << slideType;
    target.sessionSlideEventReceived(sessionId, slideType);
}

void toolbarDispatchEndInstructor(const QJsonDocument &doc, Target &target)
{
    const QString sessionId = toolbarDispatchText(doc, "sessionId");
    // An exit poll is requested only by an explicit JSON true; a missing member or the text "true"
    // reads as false.
    const bool createExitPoll = toolbarDispatchField(doc, "createExitPoll").toBool();
    qCDebug(qxCategory).noquote() << "sessionId=" << sessionId
                                  << " createExitPoll=" << ToolbarLogScrub::flag(createExitPoll);
    target.sessionEndInstructorEventReceived(sessionId, createExitPoll);
}

// The message kinds, matched exactly and in this order. A kind with a
// document line logs the scrubbed document before its values are read.
struct ToolbarDispatchKind
{
    // A row that lists one name leaves the second null through aggregate initialization.
    const char *names[2]; // the second may be null
    // This is both the log prefix and the switch: with null, toolbarDispatchKind() does not log
    // the document.
    const char *documentLine;
    // All handlers share this signature, so those that only log, or do nothing, take a target they
    // leave unused.
    void (*act)(const QJsonDocument &, Target &);
};

// A new kind needs a handler and a row here, and is then recognized on both roads. Names are
// compared whole, so "session" does not catch "sessionJoin".
const ToolbarDispatchKind kToolbarDispatchKinds[] = {
    {{"sessionJoin", "classSessionJoin"}, nullptr, toolbarDispatchJoined},
    {{"attendanceSessionCheckIn"}, nullptr, toolbarDispatchCheckIn},
    {{"attendanceSessionEnd"}, nullptr, toolbarDispatchAttendanceEnd},
    {{"sessionLeave", "classSessionLeave"}, nullptr, toolbarDispatchLeft},
    {{"session"}, nullptr, toolbarDispatchSession},
    {{"attendanceSessionGeolocationSuspendChanged"},
     "attendanceSessionGeolocationSuspendChanged: jsonParser.doc()=",
     toolbarDispatchGeolocation},
    {{"submitQuiz"}, "submitQuiz: jsonParser.doc()=", toolbarDispatchSubmitQuiz},
    {{"sessionQuestionEvent"}, "sessionQuestionEvent: jsonParser.doc()=", toolbarDispatchQuestion},
    {{"sessionQuestionEndEvent"},
     "sessionQuestionEndEvent: jsonParser.doc()=",
     toolbarDispatchSessionIdOnly<&Target::sessionQuestionEndEventReceived>},
    {{"sessionSlideEvent"}, "sessionSlideEvent: jsonParser.doc()=", toolbarDispatchSlide},
    {{"sessionToggleResultsEvent"},
     "sessionToggleResults: jsonParser.doc()=",
     toolbarDispatchSessionIdOnly<&Target::sessionToggleResultsEventReceived>},
    {{"sessionEndInstructorEvent"}, "sessionEndInstructorEvent: jsonParser.doc()=", toolbarDispatchEndInstructor},
};

// False when no kind has that name.
bool toolbarDispatchKind(const QString &kind, const QJsonDocument &doc, Target &target)
{
    for (const ToolbarDispatchKind &entry : kToolbarDispatchKinds) {
        for (const char *name : entry.names) {
            // The null test comes first because a QLatin1String made from null is empty and would
            // equal an empty kind, which would then match the first row with an unused second
            // name.
            if (!name || kind != QLatin1String(name))
                continue;
            // qCDebug evaluates its arguments only when debug output is enabled for the category,
            // so the document is not scrubbed and serialized otherwise.
            if (entry.documentLine)
                qCDebug(qxCategory).noquote() << entry.documentLine << ToolbarLogScrub::document(doc);
            entry.act(doc, target);
            // True means that the kind is known, not that the target was called: "submitQuiz"
            // returns true without a call.
            return true;
        }
    }
    return false;
}

} // namespace

void ToolbarLiveEventDispatch::processWebSocketBinaryMessage(const QByteArray &frame, IToolbarLiveEventTarget &target)
{
    clsVellSocketJsonParser jsonParser;
    // A frame that the parser rejects, or that names no resource, ends without any call on the
    // target.
    if (!jsonParser.parse(frame))
        return;
    const QStringList resources = jsonParser.resources();
    if (resources.isEmpty())
        return;
    // Only the first resource is dispatched. With three resources, the warnings give the count 3
    // and list entries 1 and 2.
    if (resources.size() > 1) {
        qCWarning(qxCategory) << "processWebSocketBinaryMessage"
                              << "unhandled multiple resource, count" << resources.size();
        for (qsizetype i = 1; i < resources.size(); ++i)
            qCWarning(qxCategory).noquote()
                << QStringLiteral("%1. %2").arg(i).arg(ToolbarLogScrub::text(resources.at(i)));
    }
    if (!toolbarDispatchKind(resources.first(), jsonParser.doc(), target))
        qCDebug(qxCategory).noquote() << "unhandled resource type:" << ToolbarLogScrub::text(resources.first());
}

void ToolbarLiveEventDispatch::processWebSocketJsonDocument(const QJsonDocument &eventDocument,
                                                            IToolbarLiveEventTarget &target)
{
    const QJsonObject wrapper = eventDocument.object();
    // begin() must not be dereferenced on an empty object, which is also what object() returns for
    // an array or null document. QJsonObject keeps its keys sorted, so the wrapper should hold a
    // single event: with several, the smallest key is taken, not the first one sent.
    const QString eventName = wrapper.isEmpty() ? QString() : wrapper.begin().key();
    qCDebug(qxCategory).noquote() << "processWebSocketJsonDocument(): eventName=" << ToolbarLogScrub::text(eventName);
    const QJsonValue data = wrapper.value(eventName);
    // This also stops the empty wrapper, whose lookup gives Undefined. An empty data object {}
    // does pass, and its handler runs on default values.
    if (!data.isObject())
        return;
    const QJsonDocument eventDoc(data.toObject());
    qCDebug(qxCategory).noquote() << "processWebSocketJsonDocument(): eventDoc=" << ToolbarLogScrub::document(eventDoc);
    if (!toolbarDispatchKind(eventName, eventDoc, target))
        qCDebug(qxCategory).noquote() << "unhandled eventName:" << ToolbarLogScrub::text(eventName);
}
