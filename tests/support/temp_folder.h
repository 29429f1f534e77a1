/*
 * Gives a test a private folder on disk and moves whole files in and out of it as byte strings.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// content at the end of the test.
class TempFolder
{
public:
    TempFolder()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "tintwr-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string; if it fails, m_path stays
        // empty.
        if (::mkdtemp(templ.data()))
            m_path = templ;
    }
    ~TempFolder()
    {
        // With an error code remove_all reports failure without throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadAll(const std::string& path)
{
    // Binary mode keeps CR LF as it is; a file that can't be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the return.
    std::ofstream(path, std::ios::binary) << bytes;
}
