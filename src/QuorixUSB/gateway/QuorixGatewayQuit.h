#pragma once

// The application is quitting: the gateway closes the station (its reader
// thread joined) and stops the session's uploader, so that no vote is handed
// over once the uploaders' last round has begun. The uploader calls it on
// the application's thread before that round; later calls do nothing.
void quorixCloseStationBeforeQuit();
