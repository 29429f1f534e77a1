#include "core_base/paths.h"

std::string RenameExtension(std::string_view path, std::string_view ext)
{
    std::size_t slash = LastSeparator(path);
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    std::string out;
    if (dot != std::string_view::npos && dot >= nameStart)
        out.assign(path.substr(0, dot));
    else
        out.assign(path);
    out.append(ext);
    return out;
}

std::string RemoveFileSpec(std::string_view path)
{
    std::size_t slash = LastSeparator(path);
    if (slash == std::string_view::npos)
        return {};
    // The root keeps its separator: "/" and, on Windows, "C:\\".
    if (slash == 0 || (slash == 2 && kPathSeparators.size() > 1 && path[1] == ':'))
        return std::string(path.substr(0, slash + 1));
    return std::string(path.substr(0, slash));
}

std::string PathAppend(std::string_view folder, std::string_view name)
{
    std::string out(folder);
    if (!out.empty() && kPathSeparators.find(out.back()) == std::string_view::npos)
        out += '/';
    while (!name.empty() && kPathSeparators.find(name.front()) != std::string_view::npos)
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
