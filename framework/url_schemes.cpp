#include "framework/url_schemes.h"

#include "framework/local_file_scheme.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

// "app:" navigations are cancelled before they start; a request that gets
// here anyway (a sub-resource such as an image) is refused.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void RegisterOnce(const QByteArray& name, QWebEngineUrlScheme::Flags flags)
{
    if (QWebEngineUrlScheme::schemeByName(name).name() == name)
        return;
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(flags);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

void RegisterUrlSchemes()
{
    // Without registration and a handler, the engine drops a navigation to
    // an unknown scheme before the page is asked whether to accept it.
    RegisterOnce(kAppScheme, {});
    // Served pages are local files and may use local resources, as a page
    // opened from a file may; network content may not load them.
    RegisterOnce(kLocalFileScheme, QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
}

void InstallUrlSchemeHandlers(QWebEngineProfile* profile)
{
    if (!profile)
        return;
    if (!profile->urlSchemeHandler(kAppScheme))
        profile->installUrlSchemeHandler(kAppScheme, new RefusingSchemeHandler(profile));
    if (!profile->urlSchemeHandler(kLocalFileScheme))
        profile->installUrlSchemeHandler(kLocalFileScheme, new LocalFileSchemeHandler(profile));
}
