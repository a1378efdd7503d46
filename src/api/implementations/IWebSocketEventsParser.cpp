/*
 * Supplies enqueue operations that discard their arguments, so a derived parser overrides just the
 * kinds it accepts.
 */
#include "api/implementations/IWebSocketEventsParser.h"

void IWebSocketEventsParser::addWebSocketBinaryMessageIntoQueue(QByteArray) {}

void IWebSocketEventsParser::addWebSocketEventIntoQueue(QJsonDocument, bool, bool) {}

void IWebSocketEventsParser::addPusherEventIntoQueue(QString, QJsonDocument) {}
