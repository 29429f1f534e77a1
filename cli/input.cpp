#include "cli/input.h"

#include "core_base/code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DisplayName(const std::string& path)
{
    return path == "-" ? std::string("standard input") : "'" + path + "'";
}

std::size_t CountQuestionMarks(std::string_view s)
{
    return std::size_t(std::count(s.begin(), s.end(), '?'));
}

// The bytes of one UTF-8 sequence as the conversion takes them: the length
// its first byte announces, cut short at a byte that cannot continue it.
std::size_t SequenceLength(std::string_view s)
{
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    n = std::min(n, s.size());
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return i;
    return n;
}

// Finds the first character of utf8 that became "?": the first line whose
// conversion has more "?" than the line itself, then its first character
// that does. Only run when some character was replaced.
void LocateFirstReplaced(std::string_view utf8, DecodedText& text)
{
    std::size_t lineNo = 1;
    for (std::size_t from = 0; from <= utf8.size(); ++lineNo) {
        const std::size_t lf = utf8.find('\n', from);
        const std::string_view line = utf8.substr(from, lf == std::string_view::npos ? utf8.npos : lf - from);
        if (CountQuestionMarks(Cp932FromUtf8(line)) > CountQuestionMarks(line)) {
            std::size_t column = 1;
            for (std::size_t i = 0; i < line.size(); ++column) {
                const std::string_view ch = line.substr(i, SequenceLength(line.substr(i)));
                if (ch != "?" && Cp932FromUtf8(ch) == "?") {
                    text.firstLine = lineNo;
                    text.firstColumn = column;
                    return;
                }
                i += ch.size();
            }
        }
        if (lf == std::string_view::npos)
            return;
        from = lf + 1;
    }
}

template <class Line>
std::vector<Line> Split(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t from = 0;
    for (;;) {
        std::size_t lf = text.find('\n', from);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::size_t stop = end;
        if (lf != std::string_view::npos && stop > from && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text.substr(from, stop - from));
        if (lf == std::string_view::npos)
            return lines;
        from = lf + 1;
    }
}

}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error)
{
    const bool useStdin = path == "-";
    int fd = useStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + DisplayName(path) + ": " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    // A regular file is read straight into a string of its size, so that
    // the text is held once; anything else is gathered as it comes.
    struct stat st;
    std::size_t expected = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        expected = std::size_t(st.st_size);
    bytes.resize(expected);
    std::size_t got = 0;
    char buf[64 * 1024];
    int err = 0;
    for (;;) {
        const bool direct = got < expected;
        ssize_t n = direct ? ::read(fd, bytes.data() + got, expected - got) : ::read(fd, buf, sizeof buf);
        if (n > 0) {
            if (!direct)
                bytes.append(buf, std::size_t(n));
            got += std::size_t(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            break;
        }
    }
    bytes.resize(got);
    if (!useStdin)
        ::close(fd);
    if (err != 0) {
        error = "cannot read " + DisplayName(path) + ": " + std::strerror(err);
        return false;
    }
    return true;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    return Split<std::string>(text);
}

std::vector<std::string_view> SplitLineViews(std::string_view text)
{
    return Split<std::string_view>(text);
}

std::vector<std::string_view> SplitTextFileLines(std::string_view text)
{
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
        if (text.ends_with('\r'))
            text.remove_suffix(1);
    }
    return Split<std::string_view>(text);
}

std::optional<std::size_t> ZeroByteLine(std::string_view bytes)
{
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string_view::npos)
        return std::nullopt;
    const std::string_view before = bytes.substr(0, zero);
    return std::size_t(std::count(before.begin(), before.end(), '\n')) + 1;
}

DecodedText DecodeText(std::string bytes, TextEncoding encoding)
{
    DecodedText text;
    if (encoding != TextEncoding::Utf8) {
        text.cp932 = std::move(bytes);
        return text;
    }
    std::string_view utf8 = bytes;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        utf8.remove_prefix(3);
    text.cp932 = Cp932FromUtf8(utf8);
    // Every character gives one character, and only "?" itself or a
    // replaced one gives "?": the surplus is the number replaced.
    const std::size_t marks = CountQuestionMarks(utf8);
    const std::size_t written = CountQuestionMarks(text.cp932);
    if (written > marks) {
        text.replaced = written - marks;
        LocateFirstReplaced(utf8, text);
    }
    return text;
}
