// The calls that make something of a text: the tags, the page and the
// project file.
#include "core_base/byte_sink.h"
#include "core_base/byte_stream.h"
#include "core_gradient/tags_writer.h"
#include "core_options/text_input.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "core_text/text_lines.h"
#include "libtintwr/call_failure.h"
#include "libtintwr/call_options.h"
#include "libtintwr/malloc_sink.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The text as the options read it: in CP932, or in UTF-8 with every
// character kept (unicode), and which characters CP932 lacked.
struct ReadText
{
    std::string text;
    bool unicode = false;
    UnicodeMeasure measure;
    ReplacedCharacters replaced;
};

std::string Count(std::size_t n) { return std::to_string(n) + (n == 1 ? " character" : " characters"); }

// Checks and decodes the caller's text in a fixed order: null pointer, zero byte, UTF-8 validity,
// then characters that CP932 lacks under strict. The first that fails is thrown, so a text with a
// zero byte is reported as such even if its UTF-8 is broken too.
ReadText ReadTextOf(const char* data, std::size_t size, const CallOptions& call, CallOutput output)
{
    if (!data && size > 0)
        throw CallFailure(TINTWR_INVALID_ARGUMENT, "no text");
    std::string bytes(data ? data : "", size);
    if (auto line = ZeroByteLine(bytes))
        throw CallFailure(TINTWR_NOT_TEXT, "the text holds a zero byte on line " + std::to_string(*line), *line, 0);

    ReadText read;
    // A project holds CP932 text, so it never keeps Unicode, even with UTF-8 options; best fit
    // goes through CP932 as well.
    read.unicode = call.encoding == TextEncoding::Utf8 && !call.bestFit && output != CallOutput::Project;
    DecodedText decoded
        = DecodeText(std::move(bytes), call.utf8Input ? TextEncoding::Utf8 : TextEncoding::Cp932, read.unicode);
    if (read.unicode) {
        // Measuring the lines checks them too, in the same pass.
        read.measure = MeasureUnicodeLines(SplitTextFileLines(decoded.utf8));
        // The measure tells only whether the text is valid; the place of the bad byte takes a
        // second pass, made on failure alone.
        if (!read.measure.valid)
            decoded.invalid = FindInvalidUtf8(decoded.utf8);
    }
    if (decoded.invalid)
        throw CallFailure(TINTWR_INVALID_UTF8,
            "the text is not valid UTF-8 (the first bad byte on line " + std::to_string(decoded.invalid->line)
                + ", column " + std::to_string(decoded.invalid->column) + ")",
            decoded.invalid->line, decoded.invalid->column);
    if (read.unicode) {
        // The CP932 conversion serves only to find lacking characters and is then dropped. It must
        // come before the move below, which gives decoded.utf8 away.
        if (call.strict)
            read.replaced = FindReplaced(decoded.utf8, Cp932FromUtf8(decoded.utf8));
        read.text = std::move(decoded.utf8);
    } else {
        read.replaced = FindReplaced(decoded.utf8, decoded.cp932);
        read.text = std::move(decoded.cp932);
    }
    const ReplacedCharacters& r = read.replaced;
    // Without strict, characters replaced on the way to CP932 are no error; their count and first
    // place go on to Deliver.
    if (call.strict && r.count > 0)
        throw CallFailure(TINTWR_LACKING_CHARACTER,
            Count(r.count) + " that CP932 lacks (the first on line " + std::to_string(r.firstLine) + ", column "
                + std::to_string(r.firstColumn) + ")",
            r.firstLine, r.firstColumn, r.count);
    if (read.unicode)
        read.replaced = {}; // every character is kept
    return read;
}

void Deliver(tintwr_output* out, MallocSink& bytes, const ReplacedCharacters& replaced)
{
    // Release sets the sink's size to 0, so the size is read first. Release can also throw, and
    // comes before any field of out is written.
    const std::size_t size = bytes.Size();
    out->data = bytes.Release();
    out->size = size;
    out->replaced = replaced.count;
    out->line = replaced.firstLine;
    out->column = replaced.firstColumn;
}

// Shared path of the three output calls: options, text, lines, then the project or rendered bytes.
// The result collects in a sink and reaches out at the very end, so a failure on the way leaves no
// data there.
int Make(const char* text, std::size_t size, const tintwr_options* options, tintwr_output* out, CallOutput output)
{
    if (!out)
        return TINTWR_INVALID_ARGUMENT;
    // Frees the last result before text is read, so text must not point into out->data.
    tintwr_output_free(out);
    return RunGuarded(
        [&] {
            const CallOptions call = CheckCallOptions(options, output);
            const ReadText read = ReadTextOf(text, size, call, output);
            // The lines are views into read.text, which must outlive them.
            const std::vector<std::string_view> lines = SplitTextFileLines(read.text);
            MallocSink bytes;
            if (output == CallOutput::Project) {
                ProjectRecord record;
                record.corners = call.request.corners;
                record.background = call.request.background;
                record.font = call.request.font;
                record.text = JoinLines(lines);
                MemoryStream stream;
                WriteProject(record, stream);
                const auto& b = stream.Data();
                bytes.Write(reinterpret_cast<const char*>(b.data()), b.size());
            } else {
                RenderRequest request = call.request;
                request.keepUnicode = read.unicode;
                // The measure was taken from this same text split the same way, so it fits these
                // lines.
                if (read.unicode)
                    request.measure = read.measure;
                WriteRenderedOutput(request, lines, bytes);
            }
            Deliver(out, bytes, read.replaced);
        },
        FailureReport{&out->message, &out->line, &out->column, &out->replaced});
}

} // namespace

extern "C" {

void tintwr_output_free(tintwr_output* output)
{
    if (!output)
        return;
    std::free(output->data);
    std::free(output->message);
    // Zeroed so that a second release does nothing and the output can serve the next call.
    std::memset(output, 0, sizeof *output);
}

int tintwr_tags(const char* text, size_t size, const tintwr_options* options, tintwr_output* out)
{
    return Make(text, size, options, out, CallOutput::Tags);
}

int tintwr_page(const char* text, size_t size, const tintwr_options* options, tintwr_output* out)
{
    return Make(text, size, options, out, CallOutput::Page);
}

int tintwr_write_project(const char* text, size_t size, const tintwr_options* options, tintwr_output* out)
{
    return Make(text, size, options, out, CallOutput::Project);
}

} // extern "C"
