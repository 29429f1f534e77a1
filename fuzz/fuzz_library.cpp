#include "libtintwr/tintwr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A call's output must be one of the two it can be: the bytes, or a
// message with a status that names a failure.
void Check(int status, const tintwr_output& out)
{
    if (status < 0 || status > TINTWR_INVALID_ARGUMENT)
        std::abort();
    if (status == TINTWR_OK && (!out.data || out.data[out.size] != '\0' || out.message))
        std::abort();
    if (status != TINTWR_OK && (out.data || !out.message))
        std::abort();
}

} // namespace

// The C interface as a program calls it with what it was handed: the
// input's first bytes choose the options, a colour list follows up to a
// zero byte, and the rest is the text (and a project file's bytes).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint8_t a = data[0], b = data[1], c = data[2], d = data[3];
    data += 4;
    size -= 4;
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t listSize = zero ? std::size_t(zero - data) : size;
    const std::string list(reinterpret_cast<const char*>(data), listSize);
    const char* text = reinterpret_cast<const char*>(data) + listSize;
    const std::size_t textSize = size - listSize;

    tintwr_options o;
    tintwr_options_init(&o);
    o.format = a % 5; // 4 is no format
    o.merge = a >> 3 & 1;
    o.keep_blanks = a >> 4 & 1;
    o.blend = a >> 5 & 1;
    o.ansi_colors = (a >> 6) % 3;
    o.encoding = b & 1;
    o.input = b >> 1 & 1;
    o.best_fit = b >> 2 & 1;
    o.strict = b >> 3 & 1;
    o.controls = (b >> 4) % 3;
    o.markdown = b >> 6 & 1;
    o.italic = b >> 7;
    o.font_size_tenths = c & 0x80 ? (c & 0x7F) * 13 : 0;
    o.font_height_given = c & 1;
    o.font_height = -int(d);
    o.dpi = d ? d : 96;
    const std::string lang = c & 2 ? std::string(list, 0, list.size() % 12) : std::string();
    if (c & 2)
        o.lang = lang.c_str();

    tintwr_output out{};
    int status = tintwr_parse_colors(&o, list.c_str(), &out);
    if (status == TINTWR_OK ? out.message != nullptr
                            : (status != TINTWR_BAD_COLOR && status != TINTWR_BAD_COLOR_COUNT) || !out.message)
        std::abort();
    tintwr_output_free(&out);
    std::uint32_t rgb = 0;
    tintwr_parse_color(list.c_str(), &rgb);

    for (auto call : {tintwr_tags, tintwr_page, tintwr_write_project}) {
        status = call(text, textSize, &o, &out);
        Check(status, out);
        if (call == tintwr_write_project && status == TINTWR_OK) {
            tintwr_project p{};
            if (tintwr_read_project(out.data, out.size, &p) != TINTWR_OK || p.outcome != TINTWR_PROJECT_READ)
                std::abort();
            tintwr_project_free(&p);
        }
        tintwr_output_free(&out);
    }
    tintwr_project p{};
    status = tintwr_read_project(text, textSize, &p);
    if (status != TINTWR_OK && status != TINTWR_NOT_PROJECT)
        std::abort();
    tintwr_project_free(&p);
    return 0;
}
