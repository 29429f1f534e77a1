#include "cli/commands.h"

#include "cli/command_error.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/project_input.h"
#include "core_base/byte_stream.h"
#include "core_base/code_page.h"
#include "core_base/text_lines.h"
#include "core_gradient/preview_page.h"
#include "core_gradient/tags_writer.h"
#include "core_system/background_sink.h"

#include <cstdio>
#include <future>
#include <optional>

namespace {

// Where the page declares its character set, so that a browser reads it
// right wherever it comes from (the program's own preview has no
// declaration: the program serves it as Shift_JIS).
constexpr std::string_view kHtmlOpen = "<html>";
constexpr std::string_view kUtf8Head = "<head><meta charset=\"utf-8\"></head>";
constexpr std::string_view kShiftJisHead = "<head><meta charset=\"Shift_JIS\"></head>";

void Show(const RenderOptions& options)
{
    std::string bytes = ReadInput(options.input);
    MemoryStream stream(bytes);
    bytes = {};
    ProjectRecord record;
    ReadOutcome outcome = ReadProject(stream, record);
    const std::string failure = "cannot read project " + InputName(options.input) + ": " + ReadOutcomeName(outcome);
    // A file that is not a project has no record to print; a damaged one
    // shows what was read before its data ended.
    if (outcome == ReadOutcome::WrongMagic)
        throw CommandError(failure);
    WriteOutput(options.output, DescribeProject(outcome, record));
    if (outcome != ReadOutcome::Read)
        throw CommandError(failure);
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
        if (utf8)
            head = Utf8FromCp932(head);
        head.insert(kHtmlOpen.size(), utf8 ? kUtf8Head : kShiftJisHead);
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

ReplacedCharacters WriteOutputOf(const RenderOptions& options, SourceInput& in, ByteSink& out, ReplacedScan scan)
{
    const auto findReplaced
        = [&in, scan] { return scan == ReplacedScan::Beside ? FindReplaced(in.utf8, in.text) : ReplacedCharacters{}; };
    if (options.command == RenderCommand::Project) {
        if (!in.isProject)
            in.record.text = JoinLines(InputLines(in));
        MemoryStream project;
        WriteProject(in.record, project);
        const auto& b = project.Data();
        out.Write(reinterpret_cast<const char*>(b.data()), b.size());
        return findReplaced();
    }
    if (in.unicode) {
        // Every character is kept: nothing to report.
        WriteTagsOrPage(options, in, out);
        return {};
    }
    // The check of the input runs beside the output, which does not depend
    // on it.
    std::future<ReplacedCharacters> replaced = std::async(std::launch::async, findReplaced);
    WriteTagsOrPage(options, in, out);
    return replaced.get();
}

void RunCommand(const RenderOptions& options)
{
    if (options.command == RenderCommand::Show) {
        Show(options);
        return;
    }
    SourceInput in = LoadSourceInput(options);
    ReplacedScan scan = ReplacedScan::Beside;
    if (options.strict) {
        const ReplacedCharacters replaced
            = in.unicode ? FindReplaced(in.text, Cp932FromUtf8(in.text)) : FindReplaced(in.utf8, in.text);
        if (replaced.count > 0)
            throw CommandError(
                ReplacedCount(replaced) + " " + FirstReplaced(replaced) + "; nothing written (--strict)");
        // None to find any more; the text as read is not needed again.
        scan = ReplacedScan::Skip;
        in.utf8 = {};
    }
    OutputWriter out(options.output);
    const ReplacedCharacters replaced = WriteOutputOf(options, in, out, scan);
    out.Commit();
    if (replaced.count > 0)
        std::fprintf(stderr, "tintwr-render: warning: %s %s replaced %s\n", ReplacedCount(replaced).c_str(),
            replaced.count == 1 ? "was" : "were", FirstReplaced(replaced).c_str());
}
