#pragma once

#include <cstdint>

// The command and notification call path that takes the place of
// WM_COMMAND / WM_NOTIFY and the framework's command routing.

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return WPARAM((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
constexpr unsigned LOWORD(WPARAM w) { return unsigned(w & 0xFFFF); }
constexpr unsigned HIWORD(WPARAM w) { return unsigned((w >> 16) & 0xFFFF); }

// Routing codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;             // carry the command out
constexpr int CN_UPDATE_COMMAND_UI = -1;  // ask the enabling rule; pExtra is a CCmdUI*
constexpr int CN_EVENT = -2;              // an event fired by an embedded control

// Dialog keys and edit-control notifications as they arrive in WM_COMMAND.
constexpr unsigned IDOK = 1;
constexpr unsigned IDCANCEL = 2;
constexpr unsigned EN_CHANGE = 0x0300;
constexpr unsigned BN_CLICKED = 0;

// One enabling query: the handler that owns the command's rule calls Enable.
class CCmdUI
{
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(bool on = true)
    {
        m_enabled = on;
        m_answered = true;
    }
    UINT m_nID;
    bool m_enabled = true;
    bool m_answered = false;
};

// Passed as pExtra with CN_COMMAND to ask only whether a target has a
// handler for the command: the target answers true without carrying it out.
struct CCmdHandlerInfo
{
};

class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // Commands (CN_COMMAND), enabling queries (CN_UPDATE_COMMAND_UI) and
    // control events (CN_EVENT). Returns true when this target handled it.
    virtual bool OnCmdMsg(UINT nID, int nCode, void* pExtra)
    {
        (void)nID;
        (void)nCode;
        (void)pExtra;
        return false;
    }

    // WM_COMMAND from a child control or a dialog key: LOWORD(wParam) is the
    // control identifier, HIWORD(wParam) the notification code, lParam the
    // sending control (a QWidget*) or 0. Returns true when handled.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam)
    {
        (void)lParam;
        return OnCmdMsg(LOWORD(wParam), int(HIWORD(wParam)), nullptr);
    }

    // WM_NOTIFY: wParam the control identifier, lParam the notification
    // record. Returns true when handled; *pResult is the answer.
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
    {
        (void)wParam;
        (void)lParam;
        (void)pResult;
        return false;
    }
};
