/*
 * Turns an existing QFrame into a colour swatch by filtering its events rather than deriving a
 * widget. SubclassDlgItem installs the filter; from then on eventFilter routes painting,
 * double-clicks and keys to the handlers here until UnsubclassWindow or the destructor removes it.
 * The colour and texts live in this object, so they can be set before a frame is attached. The
 * frame is held by a QPointer, which turns null if the page destroys it first.
 */
#include "workspace/color_box.h"

#include "framework/control_id.h"
#include "framework/document.h"
#include "framework/prompts.h"
#include "framework/view.h"
#include "framework/window_styles.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

CColorBox::~CColorBox()
{
    if (m_frame)
        m_frame->removeEventFilter(this);
}

void CColorBox::SetColor(COLORREF color)
{
    m_color = color;
    if (m_frame) {
        m_frame->update(m_frame->contentsRect());
        ApplyAccessibleText();
    }
}

void CColorBox::SetAccessibleText(const QString& name, const QString& description)
{
    m_name = name;
    m_description = description;
    ApplyAccessibleText();
}

void CColorBox::ApplyAccessibleText()
{
    if (!m_frame || m_name.isEmpty())
        return;
    m_frame->setAccessibleName(m_name);
    m_frame->setAccessibleDescription(m_description);
    // Each channel is padded to two hex digits: RGB(255, 0, 0) gives #ff0000. The colour is part
    // of the tooltip, so every colour change must come through here again.
    const QString hex = QStringLiteral("#%1%2%3")
                            .arg(uint(GetRValue(m_color)), 2, 16, QLatin1Char('0'))
                            .arg(uint(GetGValue(m_color)), 2, 16, QLatin1Char('0'))
                            .arg(uint(GetBValue(m_color)), 2, 16, QLatin1Char('0'));
    m_frame->setToolTip(m_name + QStringLiteral(" (") + hex + QStringLiteral(")\n") + m_description);
}

bool CColorBox::SubclassDlgItem(int id, QWidget* page)
{
    if (m_frame)
        return false;
    auto* frame = qobject_cast<QFrame*>(GetDlgItem(page, id));
    if (!frame)
        return false;
    ModifyStyleEx(frame, 0, WS_EX_CLIENTEDGE);
    m_frame = frame;
    frame->setFocusPolicy(Qt::TabFocus);
    frame->installEventFilter(this);
    frame->update();
    ApplyAccessibleText();
    return true;
}

QWidget* CColorBox::UnsubclassWindow()
{
    QFrame* frame = m_frame.data();
    if (frame) {
        frame->removeEventFilter(this);
        frame->setFocusPolicy(Qt::NoFocus);
        frame->update();
    }
    m_frame = nullptr;
    return frame;
}

bool CColorBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_frame.data())
        return false;
    switch (event->type()) {
    // Returning true keeps the frame's own paint code from running and drawing over the swatch.
    case QEvent::Paint: Paint(); return true;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            OnLButtonDblClk();
        return false;
    case QEvent::KeyPress: return OnKeyDown(*static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut: m_frame->update(); return false;
    default: return false;
    }
}

void CColorBox::Paint()
{
    // The static's own drawing is replaced: one opaque fill over the client
    // area, the sunken edge around it.
    QFrame* frame = m_frame.data();
    QPainter p(frame);
    p.fillRect(frame->contentsRect(), QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
    if (frame->frameWidth() > 0)
        qDrawShadePanel(&p, frame->rect(), frame->palette(), true, frame->frameWidth());
    if (frame->hasFocus()) {
        // A focus frame in the colour's opposite, so that it shows on any colour.
        const QRect inner = frame->contentsRect().adjusted(2, 2, -3, -3);
        // A one-pixel pen draws one pixel past the rectangle's width, hence -3 against +2: in an
        // area 20 wide the sides fall on pixels 2 and 17, two clear of either edge.
        p.setPen(
            QPen(QColor(255 - GetRValue(m_color), 255 - GetGValue(m_color), 255 - GetBValue(m_color)), 1, Qt::DotLine));
        p.drawRect(inner);
    }
}

bool CColorBox::OnKeyDown(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the keypad carries KeypadModifier and still counts; with Shift, Ctrl or Alt the
        // key goes on to the frame.
        if (key.modifiers() & ~Qt::KeypadModifier)
            return false;
        OnLButtonDblClk();
        return true;
    default: return false;
    }
}

void CColorBox::OnLButtonDblClk()
{
    QFrame* frame = m_frame.data();
    CView* view = FindOwningView(frame);
    CPrompts* prompts = view ? view->GetPrompts() : nullptr;
    if (!prompts)
        return;
    const std::optional<COLORREF> chosen = prompts->ChooseColor(frame->window(), m_color);
    // Cancelling or confirming the same colour leaves the document unmodified.
    if (!chosen || *chosen == m_color)
        return;
    m_color = *chosen;
    if (CDocument* doc = view->GetDocument())
        doc->SetModifiedFlag(true);
    // Checked again because the frame may have been destroyed while the chooser was open.
    if (m_frame) {
        m_frame->update(m_frame->contentsRect());
        ApplyAccessibleText();
    }
}
