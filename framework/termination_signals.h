#pragma once

// Lets SIGTERM, SIGINT and SIGHUP end the event loop the way the desktop
// session ends it, so that the program's normal end runs (the window closed,
// the settings written, the preview file removed) instead of the process
// dying on the spot. Call once, after the application object exists.
void QuitEventLoopOnTerminationSignals();
