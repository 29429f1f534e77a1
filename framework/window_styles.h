#pragma once

#include <cstdint>

class QWidget;

// Window style bits as the dialog templates and the views name them. They are
// kept on the widgets; the few that change how a widget looks or behaves here
// are applied by the template builder and by ModifyStyleEx.
using DWORD = std::uint32_t;

constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_TABSTOP = 0x00010000;

constexpr DWORD DS_SETFONT = 0x00000040;

constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOTIFY = 0x0100;

constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

DWORD GetStyle(const QWidget* w);
DWORD GetExStyle(const QWidget* w);
// Record the style bits only (what the builder applied stays applied).
void SetStyle(QWidget* w, DWORD style);
// WS_EX_CLIENTEDGE gives a QFrame the sunken two-pixel edge, so the widget's
// client area (its contents rectangle) shrinks as a Windows client edge does.
void ModifyStyleEx(QWidget* w, DWORD remove, DWORD add);
