#pragma once

class QWidget;

// Control identifiers kept on the widgets, as a window's identifier is kept
// on a Windows child window.
void SetControlId(QWidget* w, int id);
// 0 when the widget carries none.
int GetControlId(const QWidget* w);
// The direct child of parent with that identifier, or null.
QWidget* GetDlgItem(const QWidget* parent, int id);
