#pragma once

#include "core_base/win_types.h"

#include <QFrame>
#include <QObject>
#include <QPointer>

// The swatch of one corner colour, attached to a static control of a page:
// it paints the control's whole client area in its colour, and a double-click
// opens the colour chooser of the owning view's prompts. A confirmed new
// colour marks the owning view's document modified.
class CColorBox : public QObject
{
    Q_OBJECT
public:
    CColorBox() = default;
    ~CColorBox() override;

    COLORREF GetColor() const { return m_color; }
    // Stores and repaints; never touches the document.
    void SetColor(COLORREF color);

    // Attaches to the static (a QFrame) with that identifier among the
    // page's direct children and gives it a sunken edge. False when there is
    // none or this box is already attached.
    bool SubclassDlgItem(int id, QWidget* page);
    QWidget* UnsubclassWindow();
    QWidget* GetWidget() const { return m_frame.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint();
    void OnLButtonDblClk();

    COLORREF m_color = RGB(255, 0, 0);
    QPointer<QFrame> m_frame;
};
