#pragma once

// Lets SIGTERM, SIGINT and SIGHUP end the event loop the way the desktop
// session ends it, so that what the program does after its loop runs (the
// window closed without a save prompt, the settings written, the preview
// file removed) instead of the process dying on the spot. Call once, after
// the application object exists.
void QuitEventLoopOnTerminationSignals();
