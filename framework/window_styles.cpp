/*
 * Keeps style bits as dynamic properties on the widgets, and redraws a QFrame's edge when its
 * client-edge bit changes.
 */
#include "framework/window_styles.h"

#include <QFrame>
#include <QVariant>

namespace {
constexpr const char* kStyleProperty = "tintwrStyle";
constexpr const char* kExStyleProperty = "tintwrExStyle";
} // namespace

// A widget with no recorded style reads as 0, as does null.
DWORD GetStyle(const QWidget* w) { return w ? DWORD(w->property(kStyleProperty).toUInt()) : 0; }

DWORD GetExStyle(const QWidget* w) { return w ? DWORD(w->property(kExStyleProperty).toUInt()) : 0; }

void SetStyle(QWidget* w, DWORD style)
{
    if (w)
        w->setProperty(kStyleProperty, uint(style));
}

void ModifyStyleEx(QWidget* w, DWORD remove, DWORD add)
{
    if (!w)
        return;
    const DWORD before = GetExStyle(w);
    // Bits in both masks end up set: 0x200 with 0x200 removed and added stays 0x200, and the frame
    // is untouched.
    const DWORD after = (before & ~remove) | add;
    w->setProperty(kExStyleProperty, uint(after));
    auto* frame = qobject_cast<QFrame*>(w);
    if (!frame || ((before ^ after) & WS_EX_CLIENTEDGE) == 0)
        return;
    if (after & WS_EX_CLIENTEDGE) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(2);
    } else {
        frame->setFrameStyle(QFrame::NoFrame);
    }
}
