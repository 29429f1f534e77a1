/*
 * Fills a dialog from a control template and closes it with accept or reject when OnCommand gets
 * the OK or Cancel id.
 */
#include "app/about_dlg.h"

#include "framework/control_id.h"
#include "resources/about_template.h"

#include <QIcon>
#include <QLabel>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    const DlgTemplate& tmpl = AboutDialogTemplate();
    setWindowTitle(QString::fromUtf8(tmpl.caption));
    BuildDialogControls(tmpl, this);
    // Freezes the size the dialog has at this point, so whatever sizes it must run earlier.
    setFixedSize(size());
    if (auto* icon = qobject_cast<QLabel*>(GetDlgItem(this, IDC_ABOUT_ICON))) {
        icon->setPixmap(QIcon(QStringLiteral(":/tintwr/icon.png")).pixmap(icon->size()));
        icon->setScaledContents(true);
    }
}

bool CAboutDlg::OnCommand(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) == IDOK) {
        accept();
        return true;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        reject();
        return true;
    }
    // False reports the id as not handled here.
    return false;
}
