#include "cli/commands.h"

#include "cli/input.h"
#include "cli/output.h"
#include "cli/project_input.h"
#include "core_base/background_sink.h"
#include "core_base/byte_stream.h"
#include "core_base/code_page.h"
#include "core_gradient/preview_page.h"
#include "core_gradient/tags_writer.h"

#include <cstdio>
#include <future>
#include <optional>

namespace {

// Where the UTF-8 page declares its character set.
constexpr std::string_view kHtmlOpen = "<html>";
constexpr std::string_view kUtf8Head = "<head><meta charset=\"utf-8\"></head>";

int Show(const RenderOptions& options, std::string& error)
{
    std::string bytes;
    if (!ReadWholeFile(options.input, bytes, error))
        return 1;
    MemoryStream stream(bytes);
    bytes = {};
    ProjectRecord record;
    ReadOutcome outcome = ReadProject(stream, record);
    return WriteOutput(options.output, DescribeProject(outcome, record), error) ? 0 : 1;
}

// "N characters that CP932 lacks", and where the first of them is.
std::string ReplacedCount(const ReplacedCharacters& r)
{
    return std::to_string(r.count) + (r.count == 1 ? " character" : " characters") + " that CP932 lacks";
}

std::string FirstReplaced(const ReplacedCharacters& r)
{
    return "(the first on line " + std::to_string(r.firstLine) + ", column " + std::to_string(r.firstColumn) + ")";
}

} // namespace

void WriteTagsOrPage(const RenderOptions& options, const SourceInput& in, ByteSink& out)
{
    // The writing runs in a thread of its own beside the generator. In UTF-8
    // the generator writes the characters in UTF-8 itself; the markup is
    // ASCII, and the page's head is converted here.
    const bool utf8 = options.encoding == TextEncoding::Utf8;
    BackgroundSink writer(out);
    if (options.command == RenderCommand::Page) {
        std::string head = PreviewPageHead(in.record.background, in.record.font, options.dpi);
        if (utf8) {
            head = Utf8FromCp932(head);
            head.insert(kHtmlOpen.size(), kUtf8Head);
        }
        writer.Write(head);
    }
    if (in.unicode)
        WriteUnicodeTagsText(InputLines(in), in.record.corners, options.style, writer, in.measure);
    else
        WriteTagsText(
            InputLines(in), in.record.corners, options.style, writer, utf8 ? TagsEncoding::Utf8 : TagsEncoding::Cp932);
    if (options.command == RenderCommand::Page)
        writer.Write(kPreviewPageTail);
    writer.Finish();
}

ReplacedCharacters WriteOutputOf(const RenderOptions& options, SourceInput& in, ByteSink& out)
{
    if (options.command == RenderCommand::Project) {
        if (!in.isProject)
            in.record.text = JoinLines(InputLines(in));
        MemoryStream project;
        WriteProject(in.record, project);
        const auto& b = project.Data();
        out.Write(reinterpret_cast<const char*>(b.data()), b.size());
        return FindReplaced(in.utf8, in.text);
    }
    if (in.unicode) {
        // Every character is kept: nothing to report.
        WriteTagsOrPage(options, in, out);
        return {};
    }
    // The check of the input runs beside the output, which does not depend
    // on it.
    std::future<ReplacedCharacters> replaced
        = std::async(std::launch::async, [&in] { return FindReplaced(in.utf8, in.text); });
    WriteTagsOrPage(options, in, out);
    return replaced.get();
}

int RunCommand(const RenderOptions& options, std::string& error)
{
    if (options.command == RenderCommand::Show)
        return Show(options, error);
    SourceInput in = LoadSourceInput(options);
    if (!in.error.empty()) {
        error = in.error;
        return 1;
    }
    if (options.strict) {
        const ReplacedCharacters replaced
            = in.unicode ? FindReplaced(in.text, Cp932FromUtf8(in.text)) : FindReplaced(in.utf8, in.text);
        if (replaced.count > 0) {
            error = ReplacedCount(replaced) + " " + FirstReplaced(replaced) + "; nothing written (--strict)";
            return 1;
        }
        in.utf8 = {};
    }
    ReplacedCharacters replaced;
    try {
        OutputWriter out(options.output);
        replaced = WriteOutputOf(options, in, out);
        out.Commit();
    } catch (const StreamError& e) {
        error = OutputErrorMessage(e.Path(), e.ErrorNumber());
        return 1;
    }
    if (replaced.count > 0)
        std::fprintf(stderr, "tintwr-render: warning: %s %s replaced %s\n", ReplacedCount(replaced).c_str(),
            replaced.count == 1 ? "was" : "were", FirstReplaced(replaced).c_str());
    return 0;
}
