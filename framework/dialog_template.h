#pragma once

#include "framework/window_styles.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QFont;
class QWidget;

// Dialog templates as data: a dialog's size, font and controls, positions and
// sizes in dialog units, controls in template order.
enum class DlgControlKind { Edit, Static, Button };

struct DlgControl
{
    int id = 0;
    DlgControlKind kind = DlgControlKind::Static;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    const char* text = ""; // UTF-8; the caption of a text static or a button
};

struct DlgTemplate
{
    unsigned id = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    const char* fontFace = ""; // UTF-8, used with DS_SETFONT
    int fontPointSize = 0;
    std::vector<DlgControl> controls;
    const char* caption = "";
};

// The dialog base units of a font: its average character width (of the 52
// Latin letters, rounded) and its character height, in pixels.
struct DialogBaseUnits
{
    int cx = 0;
    int cy = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);

// The base units a template's controls are placed with: the font's, made
// just large enough that the text of every text static fits its control
// whole. The template's units stay as they are; where this system's face is
// wider than the one the template was laid out for, the dialog grows.
DialogBaseUnits TemplateBaseUnits(const DlgTemplate& tmpl, const QFont& font);
// The pixels a text static's text needs with the font, on one line.
QSize StaticTextSize(const QString& text, const QFont& font);

// Dialog units to pixels: x * cx / 4 and y * cy / 8, rounded.
QRect MapDialogRect(const QRect& units, DialogBaseUnits base);

// Makes the template's controls as direct children of dialog in template
// order, each with its control identifier and style bits, gives dialog the
// template font (DS_SETFONT) and sizes it. The controls' places and sizes
// come from the template font's base units. Controls without WS_VISIBLE stay
// hidden; dialog's own visibility is left alone. A button's click reaches
// dialog's CCmdTarget as OnCommand(MAKEWPARAM(id, BN_CLICKED), button).
void BuildDialogControls(const DlgTemplate& tmpl, QWidget* dialog);
