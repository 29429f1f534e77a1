#pragma once

#include "framework/cmd_target.h"

#include <QDialog>

// The About dialog on template 100: the icon, the program's name and its
// version, and OK.
class CAboutDlg : public QDialog, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
};
