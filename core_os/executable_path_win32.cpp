/*
 * Asks Windows for the module's path, doubling the buffer until it fits, and returns it as UTF-8.
 */
#include "core_os/executable_path.h"
#include "core_os/win32_names.h"

#include <windows.h>

std::string ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        // A truncated result returns the full buffer size.
        if (n < path.size()) {
            path.resize(n);
            return Utf8Name(path);
        }
        path.resize(path.size() * 2);
    }
}
