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
// program runs, and gets back its own code page after.
class ConsoleUtf8
{
public:
    ConsoleUtf8() : m_old(::GetConsoleOutputCP())
    {
        if (m_old != 0)
            ::SetConsoleOutputCP(CP_UTF8);
    }
    ~ConsoleUtf8()
    {
        if (m_old != 0)
            ::SetConsoleOutputCP(m_old);
    }
    ConsoleUtf8(const ConsoleUtf8&) = delete;
    ConsoleUtf8& operator=(const ConsoleUtf8&) = delete;

private:
    UINT m_old;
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
