#include "framework/face_aliases.h"
#include "framework/url_schemes.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The browser engine's own library frees some of its objects under a type of
// another size and keeps some until the process ends; neither is ours.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n"; }
#endif

// Every GUI test program runs real widgets on the offscreen platform. The
// browser engine refuses to start as root with its sandbox on.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
        "--disable-gpu --no-first-run --disable-background-networking --disable-component-update --disable-sync");
    ::testing::InitGoogleTest(&argc, argv);
    // Before the toolkit and the browser engine read their font configuration.
    FaceAliasEnvironment faceAliases;
    RegisterUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
