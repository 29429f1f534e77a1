#include "framework/dialog_template.h"

#include "framework/cmd_target.h"
#include "framework/code_page_text_edit.h"
#include "framework/control_id.h"
#include "framework/font.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    // The product is taken in 64 bits and rounded half away from zero: 5 * 6 / 4 becomes (30 + 2)
    // / 4 = 8, and -30 / 4 becomes -8. The rounding relies on a positive c; the callers here pass
    // 4 or 8.
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return int(p >= 0 ? (p + half) / c : (p - half) / c);
}

// Statics that show their text: left, centred or right aligned, with or
// without word wrap.
bool IsTextStatic(DWORD style)
{
    switch (style & SS_TYPEMASK) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0xB:
    case 0xC: return true;
    default: return false;
    }
}

QWidget* MakeEdit(const DlgControl& c, QWidget* parent)
{
    auto* edit = new CodePageTextEdit(parent);
    const bool multiLine = c.style & ES_MULTILINE;
    const bool noWrap = !multiLine || (c.style & (ES_AUTOHSCROLL | WS_HSCROLL));
    edit->setLineWrapMode(noWrap ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy((c.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((c.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setReadOnly(c.style & ES_READONLY);
    // A read-only edit keeps its caret: the arrow keys move it, Shift
    // selects, and the selection can be copied from the keyboard.
    if (c.style & ES_READONLY)
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!(c.style & WS_BORDER))
        edit->setFrameStyle(QFrame::NoFrame);
    return edit;
}

QWidget* MakeStatic(const DlgControl& c, QWidget* parent)
{
    QFrame* frame = nullptr;
    switch (c.style & SS_TYPEMASK) {
    case SS_BLACKRECT:
        frame = new QFrame(parent);
        frame->setAutoFillBackground(true);
        {
            QPalette pal = frame->palette();
            pal.setColor(QPalette::Window, Qt::black);
            frame->setPalette(pal);
        }
        break;
    case SS_BLACKFRAME:
        frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        {
            QPalette pal = frame->palette();
            pal.setColor(QPalette::WindowText, Qt::black);
            frame->setPalette(pal);
        }
        break;
    default: frame = new QLabel(QString::fromUtf8(c.text), parent); break;
    }
    // A static without SS_NOTIFY lets the mouse through to what lies below.
    if (!(c.style & SS_NOTIFY))
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QWidget* MakeButton(const DlgControl& c, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(c.text), parent);
    button->setDefault(c.style & BS_DEFPUSHBUTTON);
    const int id = c.id;
    // The dialog is the connection's context, so the connection ends with it. Its type is tested
    // at each click, and a dialog that is no CCmdTarget gets no command.
    QObject::connect(button, &QPushButton::clicked, parent, [parent, button, id] {
        if (auto* target = dynamic_cast<CCmdTarget*>(parent))
            target->OnCommand(MAKEWPARAM(unsigned(id), BN_CLICKED), LPARAM(button));
    });
    return button;
}

} // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics fm(font);
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, fm.height()};
}

QSize StaticTextSize(const QString& text, const QFont& font)
{
    // As a label measures its text.
    const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, 32767, 32767), Qt::AlignLeft | Qt::AlignTop, text);
    return r.size();
}

DialogBaseUnits TemplateBaseUnits(const DlgTemplate& tmpl, const QFont& font)
{
    DialogBaseUnits base = BaseUnitsOf(font);
    for (const DlgControl& c : tmpl.controls) {
        // A control with no text makes no demand, and one without a positive size must be skipped
        // because the loops below would never end for it.
        if (c.kind != DlgControlKind::Static || !IsTextStatic(c.style) || !*c.text || c.cx <= 0 || c.cy <= 0)
            continue;
        const QSize need = StaticTextSize(QString::fromUtf8(c.text), font);
        // Grows the unit a pixel at a time: a control 40 units wide gets 70 pixels at 7, so a text
        // of 75 raises it to 8, which gives 80. The units only grow, so controls checked earlier
        // still fit.
        while (MulDiv(c.cx, base.cx, 4) < need.width())
            ++base.cx;
        while (MulDiv(c.cy, base.cy, 8) < need.height())
            ++base.cy;
    }
    return base;
}

QRect MapDialogRect(const QRect& units, DialogBaseUnits base)
{
    return QRect(MulDiv(units.x(), base.cx, 4), MulDiv(units.y(), base.cy, 8), MulDiv(units.width(), base.cx, 4),
        MulDiv(units.height(), base.cy, 8));
}

void BuildDialogControls(const DlgTemplate& tmpl, QWidget* dialog)
{
    if (tmpl.style & DS_SETFONT) {
        CFont font;
        if (font.CreatePointFont(tmpl.fontPointSize * 10, QString::fromUtf8(tmpl.fontFace)))
            dialog->setFont(font.GetQFont());
    }
    SetStyle(dialog, tmpl.style);
    const DialogBaseUnits base = TemplateBaseUnits(tmpl, dialog->font());
    dialog->resize(MapDialogRect(QRect(0, 0, tmpl.cx, tmpl.cy), base).size());
    for (const DlgControl& c : tmpl.controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case DlgControlKind::Edit: w = MakeEdit(c, dialog); break;
        case DlgControlKind::Static: w = MakeStatic(c, dialog); break;
        case DlgControlKind::Button: w = MakeButton(c, dialog); break;
        }
        SetControlId(w, c.id);
        SetStyle(w, c.style);
        w->setFocusPolicy(c.kind == DlgControlKind::Static ? Qt::NoFocus
                : (c.style & WS_TABSTOP)                   ? Qt::StrongFocus
                                                           : Qt::ClickFocus);
        w->setGeometry(MapDialogRect(QRect(c.x, c.y, c.cx, c.cy), base));
        if (!(c.style & WS_VISIBLE))
            w->hide();
    }
}
