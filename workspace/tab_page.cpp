/*
 * Builds a tab's page from a dialog template and passes its controls' commands and notifications
 * up to the parent widget. ParentTarget finds that parent as a command target, and the handlers
 * return its answer, or false when there is none. Enter and Escape are turned into button commands
 * that take the same path.
 */
#include "workspace/tab_page.h"

#include "framework/dialog_template.h"
#include "framework/window_styles.h"
#include "resources/dialog_templates.h"

#include <QApplication>
#include <QKeyEvent>

CTabPage::CTabPage() : CDialog(nullptr) { }

bool CTabPage::Create(unsigned templateId, QWidget* parent)
{
    const DlgTemplate* tmpl = FindDialogTemplate(templateId);
    return tmpl && Create(*tmpl, parent);
}

bool CTabPage::Create(const DlgTemplate& tmpl, QWidget* parent)
{
    setParent(parent);
    // Hidden explicitly, so that showing the parent does not show the page.
    setVisible(false);
    BuildDialogControls(tmpl, this);
    return true;
}

// Looked up on each call, so a page given a new parent reports to that one. Null when the parent
// is no command target.
CCmdTarget* CTabPage::ParentTarget() const { return dynamic_cast<CCmdTarget*>(parentWidget()); }

bool CTabPage::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    // Only control events go to the parent here; other codes are routed by the base class through
    // the page itself.
    if (nCode == CN_EVENT) {
        CCmdTarget* parent = ParentTarget();
        return parent && parent->OnCmdMsg(nID, nCode, pExtra);
    }
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra);
}

bool CTabPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CCmdTarget* parent = ParentTarget();
    return parent && parent->OnCommand(wParam, lParam);
}

bool CTabPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CCmdTarget* parent = ParentTarget();
    return parent && parent->OnNotify(wParam, lParam, pResult);
}

void CTabPage::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out so that Enter on the keypad counts as plain Enter. With Ctrl,
    // Shift or Alt held, the key gets Qt's default handling.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // An edit that keeps Enter for new lines never turns it into IDOK,
        // not even when it is read-only and ignores the key.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus) && (GetStyle(focus) & ES_WANTRETURN)) {
            event->accept();
            return;
        }
        OnCommand(MAKEWPARAM(IDOK, BN_CLICKED), 0);
        event->accept();
        return;
    }
    default: QWidget::keyPressEvent(event);
    }
}
