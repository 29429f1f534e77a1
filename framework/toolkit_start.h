#pragma once

#include <QByteArray>

#include <functional>

// Starting the toolkit where there is no display to connect to: Qt's
// platform plugin prints a dozen lines and ends the process with abort()
// (a core dump, exit status 134). While a ToolkitStart lives, the messages
// of the toolkit's start are held back; a start that fails ends the process
// with the one line given, on standard error, and exit status 1, after the
// cleanup given has run. Done(), once the application object exists, hands
// the held messages on as they would have gone.
class ToolkitStart
{
public:
    // verbose: print the held messages too when the start fails.
    ToolkitStart(QByteArray failureLine, std::function<void()> cleanup, bool verbose);
    ~ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    void Done();
};

// The browser engine logs its configuration (about twenty lines under
// qt.webenginecontext) every time it starts; unless verbose, that log is
// turned off. QT_LOGGING_RULES still decides over it.
void QuietToolkitLog(bool verbose);
