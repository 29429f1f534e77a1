#pragma once

// SIGTERM, SIGINT and SIGHUP end the program the way the desktop session
// ends it, so that what the program does after its loop runs (the window
// closed without a save prompt, the settings written, the preview file
// removed) instead of the process dying on the spot. A signal that arrives
// while no event loop runs (during start-up, in long work between its
// steps) is kept: the work in progress is cancelled at its next step, no
// new question is asked, and the event loop is not entered.

// Catches the signals from now on. Call as early as possible, before the
// application object exists; calling it again does nothing.
void CatchTerminationSignals();
// Lets a caught signal end the event loop as well. Call once the
// application object exists; catches the signals if that was not done.
void QuitEventLoopOnTerminationSignals();
// A termination signal has arrived. Safe to call from any thread.
bool TerminationRequested();
