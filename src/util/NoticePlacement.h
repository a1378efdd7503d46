#pragma once
// Where a notice of the running class goes: beside the window it tells
// about, never over it, as the class goes on from that window's buttons.

class QWidget;

// Moves the notice below the anchor (above it when the screen has no room
// below), inside the anchor's screen, past the other notices showing beside
// the same anchor. Nothing happens without an anchor.
void placeNoticeBeside(QWidget *notice, const QWidget *anchor);

// Places the notice beside the anchor now and again whenever the anchor
// moves or changes its size while the notice shows (a toolbar that grows
// around its results would cover it), and when the notice itself is shown or
// changes its size. Ends with either window.
void keepNoticeBeside(QWidget *notice, QWidget *anchor);

// Counts the notice among those beside the anchor, which the others keep
// clear of, when it is placed by other means.
void markNoticeBeside(QWidget *notice, const QWidget *anchor);

// Places again every notice kept beside the anchor: after another one came.
void placeNoticesBeside(const QWidget *anchor);
