#pragma once

#include "framework/dialog.h"

struct DlgTemplate;

// The page of one tab: a modeless child dialog built from a template that
// hands every command and notification of its controls to its parent (the
// tab view) and returns the parent's answer, so the controls talk to the view
// as if they were its own. Its controls' change notices go out as the
// dialog's controlNotified, which the tab view connects. Enter and Escape become IDOK and IDCANCEL commands
// for the parent; nothing ever closes or hides the page itself.
class CTabPage : public CDialog
{
    Q_OBJECT
public:
    CTabPage();

    // Builds the page from the dialog template with that number as a hidden
    // child of parent. False when there is no such template.
    bool Create(unsigned templateId, QWidget* parent);
    bool Create(const DlgTemplate& tmpl, QWidget* parent);

    bool OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void OnOK() { }
    virtual void OnCancel() { }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CCmdTarget* ParentTarget() const;
};
