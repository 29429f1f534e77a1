#include "core_base/ini_file.h"

#include "core_base/byte_stream.h"
#include "core_base/interprocess_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool NamesEqual(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

enum class LineKind { Other, Section, Key };

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    std::string_view name;   // the section's or the key's
    std::string_view value;  // a key's, blanks trimmed, quotes kept
};

ParsedLine Parse(std::string_view line)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';')
        return {};
    if (t.front() == '[') {
        std::size_t close = t.find(']');
        if (close == std::string_view::npos)
            return {};
        return {LineKind::Section, Trim(t.substr(1, close - 1)), {}};
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return {};
    return {LineKind::Key, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// The file's bytes; an error number when it exists but cannot be read.
std::optional<int> ReadWholeFile(const std::string& path, std::string& out)
{
    out.clear();
    try {
        FileReadStream in(path, true);
        char buf[64 * 1024];
        for (;;) {
            std::size_t got = in.Read(buf, sizeof buf);
            out.append(buf, got);
            if (got < sizeof buf)
                break;
        }
    } catch (const StreamError& e) {
        out.clear();
        if (e.ErrorNumber() != ENOENT)
            return e.ErrorNumber();
    }
    return std::nullopt;
}

// Calls fn with each line, its LF or CR LF taken off; false from fn stops.
template <typename Fn>
void ForEachLine(std::string_view bytes, Fn&& fn)
{
    while (!bytes.empty()) {
        std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!fn(line))
            return;
    }
}

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    ForEachLine(bytes, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

bool LoadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::string bytes;
    if (ReadWholeFile(path, bytes))
        return false;
    lines = SplitLines(bytes);
    return true;
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    try {
        FileWriteStream out(path);
        out.Write(bytes.data(), bytes.size());
        out.Commit();
    } catch (const StreamError&) {
        return false;
    }
    return true;
}

bool HasLineBreakOrZero(std::string_view s)
{
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsWritableName(std::string_view name, char forbidden)
{
    std::string_view t = Trim(name);
    return !HasLineBreakOrZero(name) && name.find(forbidden) == std::string_view::npos
        && (t.empty() || (t.front() != '[' && t.front() != ';'));
}

std::string Truncated(std::string_view s)
{
    s = s.substr(0, s.find('\0'));
    return std::string(s.substr(0, std::min(s.size(), kIniStringBufferSize - 1)));
}

std::optional<std::string> FindValue(std::string_view section, std::string_view key,
                                     const std::string& path)
{
    section = Trim(section);
    key = Trim(key);
    std::string bytes;
    if (ReadWholeFile(path, bytes))
        return std::nullopt;
    bool inSection = false;
    std::optional<std::string> found;
    ForEachLine(bytes, [&](std::string_view line) {
        ParsedLine p = Parse(line);
        if (p.kind == LineKind::Section) {
            inSection = NamesEqual(p.name, section);
        } else if (inSection && p.kind == LineKind::Key && NamesEqual(p.name, key)) {
            std::string_view v = p.value;
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            found.emplace(v);
            return false;
        }
        return true;
    });
    return found;
}

// Each write reads the whole file, changes it and writes it back; two
// processes doing that at once would lose one's change. The lock file
// beside the file serialises them; a holder that never lets go costs a
// bounded wait, then the write goes ahead anyway.
constexpr auto kWriteLockWait = std::chrono::seconds(2);

InterprocessLock LockForWriting(const std::string& path)
{
    return InterprocessLock(path + ".lock", kWriteLockWait);
}

} // namespace

std::string IniGetString(std::string_view section, std::string_view key, std::string_view def,
                         const std::string& path)
{
    auto value = FindValue(section, key, path);
    return Truncated(value ? std::string_view(*value) : def);
}

int IniGetInt(std::string_view section, std::string_view key, int def, const std::string& path)
{
    std::string s = IniGetString(section, key, "", path);
    if (s.empty())
        return def;
    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    std::uint32_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = v * 10u + std::uint32_t(s[i] - '0');
    if (negative)
        v = 0u - v;
    return int(v);
}

bool IniWriteString(std::string_view section, std::string_view key, std::string_view value,
                    const std::string& path)
{
    if (!IsWritableName(section, ']') || !IsWritableName(key, '=') || HasLineBreakOrZero(value))
        return false;
    section = Trim(section);
    key = Trim(key);
    const InterprocessLock lock = LockForWriting(path);
    std::vector<std::string> lines;
    if (!LoadLines(path, lines))
        return false;
    std::string newLine = std::string(key) + "=" + std::string(value);

    bool inSection = false;
    std::optional<std::size_t> header;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine p = Parse(lines[i]);
        if (p.kind == LineKind::Section) {
            inSection = NamesEqual(p.name, section);
            if (inSection && !header)
                header = i;
        } else if (inSection && p.kind == LineKind::Key && NamesEqual(p.name, key)) {
            lines[i] = std::move(newLine);
            return SaveLines(path, lines);
        }
    }
    if (!header) {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(std::move(newLine));
        return SaveLines(path, lines);
    }
    // After the section's last non-blank line, so that blank lines before
    // the next section stay there.
    std::size_t last = *header;
    for (std::size_t i = *header + 1; i < lines.size() && Parse(lines[i]).kind != LineKind::Section; ++i)
        if (!Trim(lines[i]).empty())
            last = i;
    lines.insert(lines.begin() + std::ptrdiff_t(last + 1), std::move(newLine));
    return SaveLines(path, lines);
}

bool IniDeleteSection(std::string_view section, const std::string& path)
{
    section = Trim(section);
    const InterprocessLock lock = LockForWriting(path);
    std::vector<std::string> lines;
    if (!LoadLines(path, lines))
        return false;
    std::vector<std::string> kept;
    bool inSection = false;
    bool removed = false;
    for (auto& line : lines) {
        ParsedLine p = Parse(line);
        if (p.kind == LineKind::Section)
            inSection = NamesEqual(p.name, section);
        if (inSection)
            removed = true;
        else
            kept.push_back(std::move(line));
    }
    return !removed || SaveLines(path, kept);
}
