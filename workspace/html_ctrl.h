#pragma once

#include "core_base/win_types.h"
#include "framework/cmd_target.h"

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <string>

class QWebEngineLoadingInfo;
class QWebEngineView;
class QMenu;
class QWidget;
class HtmlPage;

// Standard browser commands and their status flags.
constexpr int OLECMDID_COPY = 12;
constexpr int OLECMDID_SELECTALL = 17;
constexpr int OLECMDID_REFRESH = 22;
constexpr int OLECMDEXECOPT_DODEFAULT = 0;
constexpr unsigned OLECMDF_SUPPORTED = 1;
constexpr unsigned OLECMDF_ENABLED = 2;

// Identifier of the browser inside the control's window.
constexpr UINT AFX_IDW_PANE_FIRST = 59648;

// The preview's web browser as an ordinary child control of a page. The
// object lives as long as its owner; its window is a child of the page and
// goes with it. Without a window every operation does nothing.
//
// It is no view: focus inside it leaves the command target where it was.
class CHtmlCtrl
{
public:
    CHtmlCtrl() = default;
    virtual ~CHtmlCtrl();
    CHtmlCtrl(const CHtmlCtrl&) = delete;
    CHtmlCtrl& operator=(const CHtmlCtrl&) = delete;

    // Puts the control in place of pParent's child nID (a placeholder), at
    // its place and size and under its identifier; the placeholder is
    // destroyed. False, with nothing created, when pParent has no such
    // child; false, without a window, when the browser cannot be made.
    bool CreateFromStatic(UINT nID, QWidget* pParent);

    // The control's window, null when it has none.
    QWidget* GetWidget() const;
    QWebEngineView* GetBrowser() const;

    // url is a plain absolute path in the file system's encoding (the page
    // is read as Shift_JIS) or a URL in CP932. The target frame cannot be
    // chosen in this engine and is not used; the program only shows pages,
    // so extra headers and post data are not sent either.
    void Navigate(const char* url, std::uint32_t flags = 0, const char* targetFrameName = nullptr,
        const char* headers = nullptr, const void* postData = nullptr, std::uint32_t postDataLen = 0);

    // Shows a short message in place of the browser until the next
    // navigation or refresh; no page is loaded for it.
    void ShowMessagePage(const QString& message);
    // The message's label while one is shown, null otherwise.
    QLabel* GetMessageLabel() const { return m_message && m_message->isVisible() ? m_message.data() : nullptr; }

    // The note that a page is loading, shown over the browser from each
    // navigation or refresh until the load has ended; null when hidden.
    QLabel* GetLoadingLabel() const { return m_loading && m_loading->isVisible() ? m_loading.data() : nullptr; }

    // Copy, select all and refresh; refresh reads the page's file again.
    void ExecWB(int cmdID, int cmdExecOpt, const void* pvaIn = nullptr, void* pvaOut = nullptr);
    // OLECMDF_SUPPORTED for those three, with OLECMDF_ENABLED: copy while
    // text is selected, select all while a page is shown, refresh once a
    // load has ended (a failed one can be tried again). 0 without a window.
    unsigned QueryStatusWB(int cmdID) const;

    // Called before every navigation, the program's own included; texts in
    // CP932. A URL beginning with "app:" in any ASCII case goes to OnAppCmd
    // with the rest and is cancelled; any other is left as it is.
    virtual void OnBeforeNavigate2(const std::string& url, std::uint32_t nFlags, const std::string& targetFrameName,
        const std::string& postedData, const std::string& headers, BOOL* pbCancel);
    virtual void OnAppCmd(const char* pszWhere);

    // The preview's context menu: copy, select all and refresh, each
    // enabled as the browser reports it; null without a window.
    QMenu* CreateContextMenu(QWidget* parent);

protected:
    // Makes the browser as a child of host; null when it cannot be made.
    virtual QWebEngineView* CreateBrowser(QWidget* host);

private:
    friend class HtmlPage;
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void HideMessage();
    void ShowLoading(bool loading);

    QPointer<QWidget> m_host;
    QPointer<QWebEngineView> m_browser;
    QPointer<HtmlPage> m_page;
    QPointer<QLabel> m_message;
    QPointer<QLabel> m_loading;
    // The engine keeps reporting the selection of a page that a load has
    // replaced, until the selection changes again.
    bool m_selectionCurrent = false;
    // The whole page is selected by the layout script's Select All, which
    // the engine leaves unreported.
    bool m_wholePageSelected = false;
    bool m_pageShown = false;
    bool m_loadEnded = false;
};
