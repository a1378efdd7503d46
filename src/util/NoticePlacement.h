#pragma once
// Where a notice of the running class goes: beside the window it tells
// about, never over it, as the class goes on from that window's buttons.

class QWidget;

// Moves the notice below the anchor (above it when the screen has no room
// below), inside the anchor's screen. Nothing happens without an anchor.
void placeNoticeBeside(QWidget *notice, const QWidget *anchor);

// Places the notice beside the anchor now and again whenever the anchor
// moves or changes its size while the notice shows (a toolbar that grows
// around its results would cover it). Ends with either window.
void keepNoticeBeside(QWidget *notice, QWidget *anchor);
