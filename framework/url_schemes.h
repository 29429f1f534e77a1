#pragma once

// Registers the program's own URL schemes with the browser engine. Must run
// before the application object exists, in the program and in every test
// program that shows the preview.
void RegisterUrlSchemes();
