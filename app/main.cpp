#include "app/help_switches.h"
#include "app/my_app.h"
#include "core_os/executable_path.h"
#include "framework/face_aliases.h"
#include "framework/qt_prompts.h"
#include "framework/termination_signals.h"
#include "framework/toolkit_start.h"
#include "framework/ui_language.h"
#include "framework/url_schemes.h"
#include "resources/strings.h"

#include <QApplication>
#include <QFile>

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (AnswerHelpSwitches(argc, argv, std::cout))
        return 0;
    CatchTerminationSignals();
    // The browser engine will not start as root with its sandbox on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // TINTWR_DEBUG=1 shows what the toolkit and the browser engine say on
    // start; otherwise their configuration dump is left out.
    const bool debug = qgetenv("TINTWR_DEBUG") == "1";
    QuietToolkitLog(debug);
    // Before the toolkit and the browser engine read their font configuration.
    FaceAliasEnvironment faceAliases;
    RegisterUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ToolkitStart start(
        strings::kNoDisplay, [&faceAliases] { QFile::remove(faceAliases.FileName()); }, debug);
    QApplication qtApp(argc, argv);
    start.Done();
    QuitEventLoopOnTerminationSignals();
    // Lets the desktop match the windows with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.velmor.tintwright"));

    JapaneseUi japanese;

    CQtPrompts prompts;
    CMyApp app(ExecutablePath());
    app.SetPrompts(&prompts);
    return app.Run();
}
