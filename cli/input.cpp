#include "cli/input.h"

#include "core_base/code_page.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string DisplayName(const std::string& path)
{
    return path == "-" ? std::string("standard input") : "'" + path + "'";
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
    char buf[64 * 1024];
    int err = 0;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            bytes.append(buf, std::size_t(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            break;
        }
    }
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
    std::vector<std::string> lines;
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

std::string TextToCp932(std::string bytes, TextEncoding encoding)
{
    if (encoding != TextEncoding::Utf8)
        return bytes;
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return Cp932FromUtf8(text);
}

InputText LoadTextInput(const std::string& path, TextEncoding encoding)
{
    InputText in;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, in.error))
        return in;
    in.lines = SplitLines(TextToCp932(std::move(bytes), encoding));
    return in;
}
