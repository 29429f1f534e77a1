#pragma once

#include "core_base/win_types.h"

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>

class QKeyEvent;

// The swatch of one corner colour, attached to a static control of a page:
// it paints the control's whole client area in its colour, and a double-click
// opens the colour chooser of the owning view's prompts. Tab reaches it (a
// focus frame shows it), and Enter or Space there opens the chooser as the
// double-click does. A confirmed new colour marks the owning view's
// document modified.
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

    // What assistive technology reads for the box (its accessible name and
    // description) and the tooltip, which also shows the colour. Kept over
    // detaching and attaching.
    void SetAccessibleText(const QString& name, const QString& description);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint();
    void OnLButtonDblClk();
    // Enter, Return and Space choose the colour; true when the key was one.
    bool OnKeyDown(const QKeyEvent& key);
    void ApplyAccessibleText();

    COLORREF m_color = RGB(255, 0, 0);
    QPointer<QFrame> m_frame;
    QString m_name;
    QString m_description;
};
