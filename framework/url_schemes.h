#pragma once

class QWebEngineProfile;

// The scheme whose links the preview turns into commands of the program
// instead of navigating to them.
inline constexpr char kAppScheme[] = "app";

// Registers the program's own URL schemes with the browser engine. Must run
// before the application object exists, in the program and in every test
// program that shows the preview.
void RegisterUrlSchemes();

// Installs the handlers of those schemes on the profile, once per profile.
void InstallUrlSchemeHandlers(QWebEngineProfile* profile);
