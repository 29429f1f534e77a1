#include "cli/render_main.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// (after <windows.h>, whose types it uses)
#include <shellapi.h>

namespace {

std::string Utf8Of(const wchar_t* wide)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string utf8(std::size_t(n - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The arguments as the user typed them, in UTF-16 (the C library's argv
// holds them in the ANSI code page, where a Japanese or emoji name is lost).
std::vector<std::string> Arguments()
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(Utf8Of(wide[i]));
    if (wide)
        ::LocalFree(wide);
    return arguments;
}

// Messages and output are UTF-8: the console shows them so while the
// program runs, and gets back its own code page after, also when Ctrl+C
// or closing the window ends the program early.
UINT g_consoleCodePage = 0;

BOOL WINAPI RestoreConsoleCodePage(DWORD)
{
    if (g_consoleCodePage != 0)
        ::SetConsoleOutputCP(g_consoleCodePage);
    return FALSE; // then ends as it would have
}

class ConsoleUtf8
{
public:
    ConsoleUtf8()
    {
        g_consoleCodePage = ::GetConsoleOutputCP();
        if (g_consoleCodePage != 0 && g_consoleCodePage != CP_UTF8) {
            ::SetConsoleCtrlHandler(RestoreConsoleCodePage, TRUE);
            ::SetConsoleOutputCP(CP_UTF8);
        }
    }
    ~ConsoleUtf8()
    {
        if (g_consoleCodePage != 0 && g_consoleCodePage != CP_UTF8) {
            ::SetConsoleOutputCP(g_consoleCodePage);
            ::SetConsoleCtrlHandler(RestoreConsoleCodePage, FALSE);
        }
    }
    ConsoleUtf8(const ConsoleUtf8&) = delete;
    ConsoleUtf8& operator=(const ConsoleUtf8&) = delete;
};

} // namespace

int main()
{
    // The text and the outputs are bytes: no CR added before LF, no end at
    // Ctrl-Z. Standard error keeps text mode, so its lines end as Windows
    // programs' do.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    const ConsoleUtf8 console;
    const int status = RenderMain(Arguments());
    std::fflush(stderr);
    return status;
}
