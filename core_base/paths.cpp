/*
 * Edits "/"-separated paths purely as text; only ExecutablePath asks the system anything. Its
 * empty result on failure is what SiblingOfExecutable turns into nullopt.
 */
#include "core_base/paths.h"

#include <climits>
#include <unistd.h>
#include <vector>

std::string ExecutablePath()
{
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        // readlink cuts a long target without an error and adds no terminating zero. A result that
        // fills the buffer may therefore be incomplete, and the loop tries again with twice the
        // room.
        if (std::size_t(n) < buf.size())
            return std::string(buf.data(), std::size_t(n));
        buf.resize(buf.size() * 2);
    }
}

std::string RenameExtension(std::string_view path, std::string_view ext)
{
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    std::string out;
    // In "/a.d/prog" the last dot is at 2 but the name starts at 5, so ".ini" is appended and
    // gives "/a.d/prog.ini".
    if (dot != std::string_view::npos && dot >= nameStart)
        out.assign(path.substr(0, dot));
    else
        out.assign(path);
    out.append(ext);
    return out;
}

std::string RemoveFileSpec(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string PathAppend(std::string_view folder, std::string_view name)
{
    std::string out(folder);
    if (!out.empty() && out.back() != '/')
        out += '/';
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    out.append(name);
    return out;
}

std::optional<std::string> SiblingOfExecutable(std::string_view exePath, std::string_view ext)
{
    if (exePath.empty())
        return std::nullopt;
    std::string p = RenameExtension(exePath, ext);
    if (p == exePath)
        return std::nullopt;
    return p;
}
