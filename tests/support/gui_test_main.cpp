#include "framework/url_schemes.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>
#include <unistd.h>

// Every GUI test program runs real widgets on the offscreen platform. The
// browser engine refuses to start as root with its sandbox on.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-first-run --disable-background-networking --disable-component-update --disable-sync");
    ::testing::InitGoogleTest(&argc, argv);
    RegisterUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
