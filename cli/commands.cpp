#include "cli/commands.h"

#include "cli/command_error.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/project_input.h"
#include "core_base/byte_stream.h"
#include "core_gradient/rendered_output.h"
#include "core_os/background_sink.h"
#include "core_text/code_page.h"
#include "core_text/text_lines.h"

#include <cstdio>
#include <future>
#include <optional>

namespace {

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
    // The writing runs in a thread of its own beside the generator.
    RenderRequest request;
    request.corners = in.record.corners;
    request.style = options.style;
    request.encoding = options.encoding == TextEncoding::Utf8 ? TagsEncoding::Utf8 : TagsEncoding::Cp932;
    request.keepUnicode = in.unicode;
    if (in.unicode)
        request.measure = in.measure;
    request.page = options.command == RenderCommand::Page;
    request.background = in.record.background;
    request.font = in.record.font;
    request.dpi = options.dpi;
    request.lang = options.lang;
    BackgroundSink writer(out);
    WriteRenderedOutput(request, InputLines(in), writer);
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
