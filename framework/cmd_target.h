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

// Routing codes of OnCmdMsg, which carries events fired by embedded
// controls; commands and enabling queries take the typed calls below.
constexpr int CN_COMMAND = 0;
constexpr int CN_EVENT = -2;

// Dialog keys and button clicks as they arrive in WM_COMMAND.
constexpr unsigned IDOK = 1;
constexpr unsigned IDCANCEL = 2;
constexpr unsigned BN_CLICKED = 0;

// One enabling query: the handler that owns the command's rule calls Enable.
class CCmdUI
{
public:
    explicit CCmdUI(UINT id) : m_id(id) { }
    void Enable(bool on = true)
    {
        m_enabled = on;
        m_answered = true;
    }
    UINT m_id;
    bool m_enabled = true;
    bool m_answered = false;
};

class CCommandMap;

// A receiver of commands. A target answers from its command map; a target
// that passes commands on (the frame to its view, document and application)
// overrides the three routing calls.
class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // The target's own handlers and rules; none by default.
    virtual const CCommandMap* GetCommandMap() const { return nullptr; }

    // Carries the command out; false when no handler took it.
    virtual bool ExecuteCommand(UINT id);
    // Whether a handler exists, without carrying the command out.
    virtual bool HasCommandHandler(UINT id) const;
    // Asks the command's enabling rule; false when no rule answered, so
    // the caller falls back to whether a handler exists.
    virtual bool UpdateCommandUI(CCmdUI& ui) const;

    // An event fired by an embedded control (CN_EVENT) with its extra
    // data. Returns true when this target handled it.
    virtual bool OnCmdMsg(UINT nID, int nCode, void* pExtra)
    {
        (void)nID;
        (void)nCode;
        (void)pExtra;
        return false;
    }

    // WM_COMMAND from a child control or a dialog key: LOWORD(wParam) is the
    // control identifier, HIWORD(wParam) the notification code, lParam the
    // sending control (a QWidget*) or 0. A click (code 0) runs the command
    // of that identifier. Returns true when handled.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam)
    {
        (void)lParam;
        return HIWORD(wParam) == BN_CLICKED && ExecuteCommand(LOWORD(wParam));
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
