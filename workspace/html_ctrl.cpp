#include "workspace/html_ctrl.h"

#include "core_base/ascii_text.h"
#include "framework/control_id.h"
#include "framework/local_file_scheme.h"
#include "framework/qt_code_page.h"
#include "framework/url_schemes.h"
#include "resources/program_resources.h"
#include "resources/strings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <memory>

// Asks the control before every navigation of the page.
class HtmlPage : public QWebEnginePage
{
public:
    HtmlPage(CHtmlCtrl* ctrl, QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent), m_ctrl(ctrl)
    { }
    // The engine may still answer a script while the page is destroyed:
    // the answer reaches the page through this, which is null by then.
    ~HtmlPage() override { *m_handle = nullptr; }
    void Detach() { m_ctrl = nullptr; }
    CHtmlCtrl* Ctrl() const { return m_ctrl; }
    std::shared_ptr<HtmlPage*> Handle() const { return m_handle; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source) override;

private:
    CHtmlCtrl* m_ctrl;
    std::shared_ptr<HtmlPage*> m_handle = std::make_shared<HtmlPage*>(this);
};

namespace {

// A page served from a local file is reported under its file URL: the
// scheme that serves it is a detail of this control.
std::string ReportedUrl(const QUrl& url)
{
    const QString path = LocalPathOfSchemeUrl(url);
    return Cp932FromQString(path.isEmpty() ? url.toString() : QUrl::fromLocalFile(path).toString());
}

QUrl NavigationUrl(const char* url)
{
    if (url[0] == '/')
        return LocalFileSchemeUrl(QFile::decodeName(url));
    const QUrl parsed(QStringFromCp932(url));
    return parsed.isLocalFile() ? LocalFileSchemeUrl(parsed.toLocalFile()) : parsed;
}

// While a page is still arriving, the engine lays out what it has so far
// again and again; for a body of a million inline elements, as a large
// preview page is, that makes the time grow with the square of the page.
// Laid out whole, such a body costs the engine some 2 KB a character (its
// boxes, styles, text items and fragments), over 2 GB for a text of 1 MB.
// The layout script (resources/page_layout.js) holds the document out of
// layout until it is parsed whole and then lays out only the lines near the
// viewport; the lines wrap, read and copy as before.
void InstallLayoutScript(QWebEnginePage* page)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("tintwr-layout"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(PageLayoutScript());
    page->scripts().insert(script);
}

} // namespace

bool HtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    if (!m_ctrl)
        return true;
    BOOL cancel = FALSE;
    m_ctrl->OnBeforeNavigate2(ReportedUrl(url), 0, std::string(), std::string(), std::string(), &cancel);
    return !cancel;
}

// The layout script says so when the whole page is selected by its Select
// All and when that ends: the engine does not report such a selection.
void HtmlPage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source)
{
    static const QString kWhole = QStringLiteral("tintwr-whole-selected ");
    if (message.startsWith(kWhole)) {
        if (m_ctrl)
            m_ctrl->m_wholePageSelected = message.endsWith(QLatin1Char('1'));
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

CHtmlCtrl::~CHtmlCtrl()
{
    if (m_page)
        m_page->Detach();
    delete m_host.data();
}

bool CHtmlCtrl::CreateFromStatic(UINT nID, QWidget* pParent)
{
    QWidget* placeholder = GetDlgItem(pParent, int(nID));
    if (!placeholder || m_host)
        return false;
    const QRect rect = placeholder->geometry();
    delete placeholder;

    auto* host = new QFrame(pParent);
    host->setFrameShape(QFrame::NoFrame);
    // What shows while no page is shown: an empty white page.
    host->setAutoFillBackground(true);
    QPalette blank = host->palette();
    blank.setColor(QPalette::Window, Qt::white);
    host->setPalette(blank);
    host->setGeometry(rect);
    SetControlId(host, int(nID));
    QWebEngineView* browser = CreateBrowser(host);
    if (!browser) {
        delete host;
        return false;
    }

    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    InstallUrlSchemeHandlers(profile);
    auto* page = new HtmlPage(this, profile, browser);
    QObject::connect(page, &QWebEnginePage::loadingChanged, host,
        [this](const QWebEngineLoadingInfo& info) { OnLoadingChanged(info); });
    QObject::connect(page, &QWebEnginePage::selectionChanged, host, [this] { m_selectionCurrent = true; });
    InstallLayoutScript(page);
    browser->setPage(page);
    SetControlId(browser, int(AFX_IDW_PANE_FIRST));
    // The engine's own menu is English and offers entries this control
    // does not carry out.
    browser->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(browser, &QWidget::customContextMenuRequested, host, [this](const QPoint& pos) {
        if (QMenu* menu = CreateContextMenu(m_browser)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_browser->mapToGlobal(pos));
        }
    });

    // The browser covers the whole client area, whatever size the host takes.
    // A message shown in place of a page lies over the browser, which stays
    // shown (a browser hidden before its first page would not lay it out).
    auto* layout = new QStackedLayout(host);
    layout->setStackingMode(QStackedLayout::StackAll);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    host->setFocusProxy(browser);
    host->show();

    m_host = host;
    m_browser = browser;
    m_page = page;
    m_selectionCurrent = false;
    m_pageShown = false;
    m_loadEnded = false;
    return true;
}

QWebEngineView* CHtmlCtrl::CreateBrowser(QWidget* host)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return new QWebEngineView(host);
}

QWidget* CHtmlCtrl::GetWidget() const { return m_browser ? m_host.data() : nullptr; }

QWebEngineView* CHtmlCtrl::GetBrowser() const { return m_browser.data(); }

void CHtmlCtrl::Navigate(const char* url, std::uint32_t, const char*, const char*, const void*, std::uint32_t)
{
    if (!m_page || !url || !*url)
        return;
    HideMessage();
    ShowLoading(true);
    m_page->load(NavigationUrl(url));
}

void CHtmlCtrl::ShowMessagePage(const QString& message)
{
    if (!m_host || !m_browser)
        return;
    if (!m_message) {
        m_message = new QLabel(m_host);
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setWordWrap(true);
        m_message->setAutoFillBackground(true);
        m_host->layout()->addWidget(m_message);
    }
    ShowLoading(false);
    m_message->setText(message);
    m_message->show();
    static_cast<QStackedLayout*>(m_host->layout())->setCurrentWidget(m_message);
}

void CHtmlCtrl::ShowLoading(bool loading)
{
    if (!m_host)
        return;
    if (!loading) {
        if (m_loading)
            m_loading->hide();
        return;
    }
    if (!m_loading) {
        // Over the browser's top left corner, outside the layout, so the
        // page underneath is laid out and painted as it comes.
        m_loading = new QLabel(QString::fromUtf8(strings::kLoadingPreview), m_host);
        m_loading->setAutoFillBackground(true);
        m_loading->setMargin(6);
        m_loading->setFrameShape(QFrame::StyledPanel);
    }
    m_loading->adjustSize();
    m_loading->move(0, 0);
    m_loading->raise();
    m_loading->show();
}

void CHtmlCtrl::HideMessage()
{
    if (m_message)
        m_message->hide();
}

void CHtmlCtrl::ExecWB(int cmdID, int, const void*, void*)
{
    if (!m_page)
        return;
    switch (cmdID) {
    case OLECMDID_COPY: m_page->triggerAction(QWebEnginePage::Copy); break;
    case OLECMDID_SELECTALL:
        // The layout script selects a page of tags without laying out what
        // is out of view; a page without it gets the engine's own.
        m_page->runJavaScript(QStringLiteral("typeof tintwrSelectAll === 'function' && tintwrSelectAll()"),
            QWebEngineScript::ApplicationWorld, [handle = m_page->Handle()](const QVariant& done) {
                HtmlPage* page = *handle;
                if (page && page->Ctrl() && !done.toBool())
                    page->triggerAction(QWebEnginePage::SelectAll);
            });
        break;
    case OLECMDID_REFRESH:
        HideMessage();
        ShowLoading(true);
        m_page->triggerAction(QWebEnginePage::Reload);
        break;
    default: break;
    }
}

unsigned CHtmlCtrl::QueryStatusWB(int cmdID) const
{
    if (!m_page)
        return 0;
    bool enabled = false;
    switch (cmdID) {
    case OLECMDID_COPY: enabled = m_wholePageSelected || (m_selectionCurrent && m_page->hasSelection()); break;
    case OLECMDID_SELECTALL: enabled = m_pageShown; break;
    case OLECMDID_REFRESH: enabled = m_loadEnded; break;
    default: return 0;
    }
    return OLECMDF_SUPPORTED | (enabled ? OLECMDF_ENABLED : 0);
}

QMenu* CHtmlCtrl::CreateContextMenu(QWidget* parent)
{
    if (!m_page)
        return nullptr;
    auto* menu = new QMenu(parent);
    const struct
    {
        const char* caption;
        int cmd;
        bool separatorBefore;
    } items[] = {
        {strings::kPreviewCopy, OLECMDID_COPY, false},
        {strings::kPreviewSelectAll, OLECMDID_SELECTALL, false},
        {strings::kPreviewRefresh, OLECMDID_REFRESH, true},
    };
    for (const auto& item : items) {
        if (item.separatorBefore)
            menu->addSeparator();
        QAction* action = menu->addAction(QString::fromUtf8(item.caption));
        action->setEnabled((QueryStatusWB(item.cmd) & OLECMDF_ENABLED) != 0);
        const int cmd = item.cmd;
        QObject::connect(action, &QAction::triggered, menu, [this, cmd] { ExecWB(cmd, OLECMDEXECOPT_DODEFAULT); });
    }
    return menu;
}

void CHtmlCtrl::OnLoadingChanged(const QWebEngineLoadingInfo& info)
{
    // A start or a cancelled navigation leaves the shown page as it was.
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        ShowLoading(false);
        m_selectionCurrent = false;
        m_wholePageSelected = false;
        m_pageShown = true;
        m_loadEnded = true;
        if (m_browser && m_browser->isHidden())
            m_browser->show();
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        ShowLoading(false);
        m_selectionCurrent = false;
        m_wholePageSelected = false;
        m_pageShown = false;
        m_loadEnded = true;
        // A page that could not be loaded shows as an empty page: neither the
        // page before it nor the engine's error page, which is English and
        // names the scheme that serves local files. The error page stays
        // loaded underneath, so a reload tries the same file again.
        if (m_browser)
            m_browser->hide();
        break;
    default: break;
    }
}

void CHtmlCtrl::OnBeforeNavigate2(
    const std::string& url, std::uint32_t, const std::string&, const std::string&, const std::string&, BOOL* pbCancel)
{
    if (!StartsWithIgnoringCase(url, "app:"))
        return;
    OnAppCmd(url.c_str() + 4);
    if (pbCancel)
        *pbCancel = TRUE;
}

void CHtmlCtrl::OnAppCmd(const char*) { }
