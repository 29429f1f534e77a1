#include "core_desktop/settings_keys.h"
#include "core_os/profile_entries.h"
#include "core_os/settings_store.h"
#include "core_text/code_page.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The scratch settings file, in memory-backed storage where there is some.
const std::string& ScratchFile()
{
    static const std::string path = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string templ = base + "/tintwr-fuzz-XXXXXX";
        if (!::mkdtemp(templ.data()))
            std::abort();
        static std::string folder = templ;
        std::atexit([] { std::filesystem::remove_all(folder); });
        return templ + "/tintwr.ini";
    }();
    return path;
}

void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
        std::abort();
}

std::string_view Take(std::string_view& rest, std::size_t n)
{
    n = std::min(n, rest.size());
    std::string_view out = rest.substr(0, n);
    rest.remove_prefix(n);
    return out;
}

std::string Folded(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// A default that no file can hold as a value.
constexpr char kAbsent[] = "\x01"
                           "absent";

struct Known
{
    const char* section;
    const char* key;
};

const Known kKnown[] = {
    {"Settings", "Window"},
    {"Settings", "Font"},
    {"Settings", "Colors"},
    {"Settings", "PreviewPages"},
    {"Html", "Font"},
    {"Html", "BgColor"},
    {"Recent File List", "File1"},
    {"Recent File List", "File5"},
};

std::vector<std::string> KnownValues(const CSettingsStore& store)
{
    std::vector<std::string> values;
    for (const auto& k : kKnown)
        values.push_back(store.GetProfileString(k.section, k.key, kAbsent));
    return values;
}

} // namespace

// The input is a settings file; its first bytes also name a section, a key
// and a value to write. Every reader of the program runs over it; a write
// must read back and leave every other key as it was, and deleting a
// section must remove its keys and nothing else.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = ScratchFile();
    PutFile(path, data, size);
    CSettingsStore store(path);

    (void)settings::ReadWindowPlacement(store);
    (void)settings::ReadFont(store, settings::kSectionSettings);
    (void)settings::ReadCornerColors(store);
    (void)settings::ReadFont(store, settings::kSectionHtml);
    (void)settings::ReadBgColor(store);
    (void)ReadNumberedEntries(
        store, settings::kSectionRecentFiles, settings::kRecentFileKeyFormat, settings::kRecentFileCount);
    (void)ReadUnlessZero(store, settings::kSectionSettings, settings::kKeyPreviewPages);

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view lengths = Take(rest, 3);
    std::size_t sectionLen = lengths.size() > 0 ? std::uint8_t(lengths[0]) % 20 : 0;
    std::size_t keyLen = lengths.size() > 1 ? std::uint8_t(lengths[1]) % 20 : 0;
    std::size_t valueLen = lengths.size() > 2 ? std::uint8_t(lengths[2]) : 0;
    std::string section(Take(rest, sectionLen));
    std::string key(Take(rest, keyLen));
    std::string value(Take(rest, valueLen));
    if (section.size() > 0 && std::uint8_t(section[0]) < 8)
        section = kKnown[std::uint8_t(section[0])].section;
    if (key.size() > 0 && std::uint8_t(key[0]) < 8)
        key = kKnown[std::uint8_t(key[0])].key;

    (void)store.GetProfileInt(section, key, 7);
    (void)store.GetProfileBinary(section, key);

    const std::vector<std::string> before = KnownValues(store);
    auto isTarget = [&](const Known& k, bool wholeSection) {
        return Folded(k.section) == Folded(section) && (wholeSection || Folded(k.key) == Folded(key));
    };
    auto checkOthers = [&](bool wholeSection) {
        std::vector<std::string> after = KnownValues(store);
        for (std::size_t i = 0; i < std::size(kKnown); ++i)
            if (!isTarget(kKnown[i], wholeSection) && after[i] != before[i])
                std::abort();
    };

    // A UTF-16 file holds what it is given through the code page: only names
    // and values that come back the same from UTF-16 read back as written.
    const bool utf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    auto keeps = [&](const std::string& s) { return !utf16 || Cp932FromUtf16(Utf16FromCp932(s)) == s; };

    if (store.WriteProfileString(section, key, value)) {
        std::string_view v = value;
        bool plain = v.find('\0') == v.npos && v.size() < 4096
            && (v.empty() || (v.front() != ' ' && v.front() != '\t' && v.back() != ' ' && v.back() != '\t'))
            && !(v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\'')) && keeps(section)
            && keeps(key) && keeps(value);
        if (plain && store.GetProfileString(section, key, kAbsent) != value)
            std::abort();
        checkOthers(false);
    }
    if (store.WriteProfileString(section, std::nullopt, "")) {
        if (store.GetProfileString(section, key, kAbsent) != kAbsent)
            std::abort();
        checkOthers(true);
    }
    return 0;
}
