/*
 * Starts the program with a new or named document; shows About.
 */
#pragma once

#include "framework/win_app.h"

// The program's application object.
class CMyApp : public CWinApp
{
    Q_OBJECT
public:
    explicit CMyApp(std::string exePath);

    bool InitInstance() override;
    void OnAbout();
};
