#include "core_os/ini_file.h"

#include "core_base/ascii_text.h"
#include "core_os/file_stream.h"
#include "core_os/interprocess_lock.h"
#include "core_text/code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Character by character: a letter matches its other case, a double-byte
// character only itself (its trail byte may look like a letter).
bool NamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IsDBCSLeadByte(std::uint8_t(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// A value in a matching pair of double or single quotes reads without them.
std::string_view Unquoted(std::string_view v)
{
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        return v.substr(1, v.size() - 2);
    return v;
}

enum class LineKind { Other, Section, Key };

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    std::string_view name; // the section's or the key's
    std::string_view value; // a key's, blanks trimmed, quotes kept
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
std::optional<int> ReadWholeFile(const std::string& path, TargetAccess access, std::string& out)
{
    out.clear();
    try {
        FileReadStream in(path, true, access == TargetAccess::Shared);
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

// Calls fn with each line, its line break (CR LF, LF or a lone CR) taken
// off; false from fn stops.
template <typename Char, typename Fn>
void ForEachLine(std::basic_string_view<Char> text, Fn&& fn)
{
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && text[end] != Char('\n') && text[end] != Char('\r'))
            ++end;
        const std::basic_string_view<Char> line = text.substr(0, end);
        std::size_t next = end;
        if (next < text.size())
            next += text[next] == Char('\r') && next + 1 < text.size() && text[next + 1] == Char('\n') ? 2 : 1;
        text.remove_prefix(next);
        if (!fn(line))
            return;
    }
}

// A settings file's text as lines of code-page bytes, and the form to write
// it back in: bytes as they are, or after a UTF-8 byte-order mark, or
// UTF-16 text (with its mark) that is read and written through the code
// page. A line of a UTF-16 file keeps its own units while it is unchanged,
// so that a write gives back every other line exactly, whatever the code
// page can hold.
enum class TextForm { Bytes, Utf8WithMark, Utf16Le, Utf16Be };

struct Line
{
    std::string text;
    std::optional<std::u16string> wide;
};

struct IniText
{
    TextForm form = TextForm::Bytes;
    std::vector<Line> lines;
    // False for UTF-16 text that could not be written back exactly (an odd
    // byte at its end).
    bool writable = true;
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

IniText Decode(std::string_view bytes)
{
    IniText t;
    if (bytes.substr(0, 3) == kUtf8Mark) {
        t.form = TextForm::Utf8WithMark;
        bytes.remove_prefix(3);
    } else if (bytes.substr(0, 2) == kUtf16LeMark || bytes.substr(0, 2) == kUtf16BeMark) {
        t.form = bytes[0] == '\xFF' ? TextForm::Utf16Le : TextForm::Utf16Be;
        bytes.remove_prefix(2);
        t.writable = bytes.size() % 2 == 0;
        const bool little = t.form == TextForm::Utf16Le;
        std::u16string units(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            const auto lo = std::uint8_t(bytes[2 * i + (little ? 0 : 1)]);
            const auto hi = std::uint8_t(bytes[2 * i + (little ? 1 : 0)]);
            units[i] = char16_t(lo | hi << 8);
        }
        ForEachLine(std::u16string_view(units), [&](std::u16string_view line) {
            t.lines.push_back({Cp932FromUtf16(line), std::u16string(line)});
            return true;
        });
        return t;
    }
    ForEachLine(bytes, [&](std::string_view line) {
        t.lines.push_back({std::string(line), std::nullopt});
        return true;
    });
    return t;
}

std::string Encode(const IniText& t)
{
    std::string bytes;
    if (t.form != TextForm::Utf16Le && t.form != TextForm::Utf16Be) {
        if (t.form == TextForm::Utf8WithMark)
            bytes += kUtf8Mark;
        for (const Line& line : t.lines) {
            bytes += line.text;
            bytes += "\r\n";
        }
        return bytes;
    }
    const bool little = t.form == TextForm::Utf16Le;
    auto put = [&](std::u16string_view units) {
        for (char16_t u : units) {
            bytes += char(little ? u & 0xFF : u >> 8);
            bytes += char(little ? u >> 8 : u & 0xFF);
        }
    };
    bytes += little ? kUtf16LeMark : kUtf16BeMark;
    for (const Line& line : t.lines) {
        put(line.wide ? std::u16string_view(*line.wide) : std::u16string_view(Utf16FromCp932(line.text)));
        put(u"\r\n");
    }
    return bytes;
}

// 0, or the errno of the failure.
int LoadOrError(const std::string& path, TargetAccess access, IniText& text)
{
    std::string bytes;
    if (const std::optional<int> error = ReadWholeFile(path, access, bytes))
        return *error;
    text = Decode(bytes);
    return 0;
}

bool Load(const std::string& path, TargetAccess access, IniText& text) { return LoadOrError(path, access, text) == 0; }

// 0, or the errno of the failure; a text that cannot be written back in
// its encoding is EILSEQ.
int SaveOrError(const std::string& path, TargetAccess access, const IniText& text)
{
    if (!text.writable)
        return EILSEQ;
    const std::string bytes = Encode(text);
    try {
        FileWriteStream out(path, NonRegularTarget::Refuse, CommitSync::ToDisk, access);
        out.Write(bytes.data(), bytes.size());
        out.Commit();
    } catch (const StreamError& e) {
        return e.ErrorNumber();
    }
    return 0;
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

// Sets the key in the text: in place of its first line in the first
// section of that name, else after the section's last non-blank line (so
// that blank lines before the next section stay there), else in a new
// section at the end.
void SetKey(IniText& text, std::string_view section, std::string_view key, std::string_view value)
{
    section = Trim(section);
    key = Trim(key);
    std::vector<Line>& lines = text.lines;
    Line newLine{std::string(key) + "=" + std::string(value), std::nullopt};
    bool inSection = false;
    std::optional<std::size_t> header;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine p = Parse(lines[i].text);
        if (p.kind == LineKind::Section) {
            inSection = NamesEqual(p.name, section);
            if (inSection && !header)
                header = i;
        } else if (inSection && p.kind == LineKind::Key && NamesEqual(p.name, key)) {
            lines[i] = std::move(newLine);
            return;
        }
    }
    if (!header) {
        // Appended in place, as GCC 12 at -O3 warns of the concatenation.
        std::string head(1, '[');
        head.append(section);
        head += ']';
        lines.push_back({std::move(head), std::nullopt});
        lines.push_back(std::move(newLine));
        return;
    }
    std::size_t last = *header;
    for (std::size_t i = *header + 1; i < lines.size() && Parse(lines[i].text).kind != LineKind::Section; ++i)
        if (!Trim(lines[i].text).empty())
            last = i;
    lines.insert(lines.begin() + std::ptrdiff_t(last + 1), std::move(newLine));
}

// Removes every section of that name with its lines; whether there was one.
bool DeleteSection(IniText& text, std::string_view section)
{
    section = Trim(section);
    std::vector<Line> kept;
    bool inSection = false;
    bool removed = false;
    for (Line& line : text.lines) {
        ParsedLine p = Parse(line.text);
        if (p.kind == LineKind::Section)
            inSection = NamesEqual(p.name, section);
        if (inSection)
            removed = true;
        else
            kept.push_back(std::move(line));
    }
    text.lines = std::move(kept);
    return removed;
}

void ApplyEdits(IniText& text, std::span<const IniEdit> edits, bool& changed)
{
    for (const IniEdit& edit : edits) {
        if (edit.key) {
            SetKey(text, edit.section, *edit.key, edit.value);
            changed = true;
        } else {
            changed |= DeleteSection(text, edit.section);
        }
    }
}

std::optional<std::string> FindValue(std::string_view section, std::string_view key, const std::string& path,
    TargetAccess access, std::span<const IniEdit> edits)
{
    section = Trim(section);
    key = Trim(key);
    IniText text;
    if (!Load(path, access, text))
        return std::nullopt;
    bool changed = false;
    ApplyEdits(text, edits, changed);
    bool inSection = false;
    for (const Line& line : text.lines) {
        ParsedLine p = Parse(line.text);
        if (p.kind == LineKind::Section)
            inSection = NamesEqual(p.name, section);
        else if (inSection && p.kind == LineKind::Key && NamesEqual(p.name, key))
            return std::string(Unquoted(p.value));
    }
    return std::nullopt;
}

// Each write reads the whole file, changes it and writes it back; two
// processes doing that at once would lose one's change. The lock file
// beside the file serialises them; a holder that never lets go costs a
// bounded wait, then the write goes ahead anyway.
constexpr auto kWriteLockWait = std::chrono::seconds(2);

InterprocessLock LockForWriting(const std::string& path) { return InterprocessLock(path + ".lock", kWriteLockWait); }

int ParseInt(std::string_view s, int def)
{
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

} // namespace

bool IniIsWritableEdit(const IniEdit& edit)
{
    // A section that cannot be written cannot be there to delete either.
    return !edit.key
        || (IsWritableName(edit.section, ']') && IsWritableName(*edit.key, '=') && !HasLineBreakOrZero(edit.value));
}

std::string IniGetString(std::string_view section, std::string_view key, std::string_view def, const std::string& path,
    TargetAccess access, std::span<const IniEdit> pending)
{
    auto value = FindValue(section, key, path, access, pending);
    if (value)
        return Truncated(*value);
    while (!def.empty() && IsBlank(def.back()))
        def.remove_suffix(1);
    return Truncated(def);
}

int IniGetInt(std::string_view section, std::string_view key, int def, const std::string& path, TargetAccess access,
    std::span<const IniEdit> pending)
{
    return ParseInt(IniGetString(section, key, "", path, access, pending), def);
}

bool IniWriteString(std::string_view section, std::string_view key, std::string_view value, const std::string& path,
    TargetAccess access)
{
    const IniEdit edit{std::string(section), std::string(key), std::string(value)};
    return IniApplyEdits({&edit, 1}, path, access);
}

bool IniDeleteSection(std::string_view section, const std::string& path, TargetAccess access)
{
    const IniEdit edit{std::string(section), std::nullopt, {}};
    return IniApplyEdits({&edit, 1}, path, access);
}

bool IniApplyEdits(std::span<const IniEdit> edits, const std::string& path, TargetAccess access, int* error)
{
    int err = 0;
    if (!std::all_of(edits.begin(), edits.end(), IniIsWritableEdit)) {
        err = EINVAL;
    } else {
        const InterprocessLock lock = LockForWriting(path);
        IniText text;
        err = LoadOrError(path, access, text);
        bool changed = false;
        if (err == 0)
            ApplyEdits(text, edits, changed);
        if (err == 0 && changed)
            err = SaveOrError(path, access, text);
    }
    if (error)
        *error = err;
    return err == 0;
}
