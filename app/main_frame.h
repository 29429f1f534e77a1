#pragma once

#include "framework/frame_wnd.h"

// The program's main frame: its placement comes from the settings when it is
// made and goes back to them when it is destroyed; it opens the read-me page.
class CMainFrame : public CFrameWnd
{
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void RestoreWindowPlacement(CREATESTRUCT& cs);
    void SaveWindowPlacement();
    void OnReadMe();

protected:
    void OnDestroy() override;
};
