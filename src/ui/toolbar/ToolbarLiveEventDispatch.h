#pragma once

#include <QByteArray>
#include <QJsonDocument>

class IToolbarLiveEventTarget;

// The toolbars' dispatch of session messages: a binary session frame or a
// named live-channel event ({event name: data object}) is matched by its
// message kind against one table shared by both roads and both toolbars, and
// leads to one call on the target, or to log lines only.
//
// Stateless and reentrant. The toolbars run it on the GUI thread (the
// binary-message queue posts each element there, in queue order); it touches
// nothing but its arguments and the target.
class ToolbarLiveEventDispatch
{
public:
    static void processWebSocketBinaryMessage(const QByteArray &frame, IToolbarLiveEventTarget &target);
    static void processWebSocketJsonDocument(const QJsonDocument &eventDocument, IToolbarLiveEventTarget &target);

    ToolbarLiveEventDispatch() = delete;
};
