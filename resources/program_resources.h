#pragma once

#include <QString>

// The program's resource file (":/tintwr/"): its icon and the preview
// page's layout script. Registers it the first time; later calls do nothing.
void InitProgramResources();

// The script that lays out the preview page (page_layout.js), read from the
// resource file.
QString PageLayoutScript();
