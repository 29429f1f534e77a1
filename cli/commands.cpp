#include "cli/commands.h"

#include "cli/input.h"
#include "cli/output.h"
#include "cli/project_input.h"
#include "core_base/code_page.h"
#include "core_gradient/preview_page.h"
#include "core_gradient/tags_text.h"

namespace {

int Emit(const RenderOptions& options, std::string cp932, std::string& error)
{
    if (options.encoding == TextEncoding::Utf8)
        cp932 = Utf8FromCp932(cp932);
    return WriteOutput(options.output, cp932, error) ? 0 : 1;
}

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
    if (options.command == RenderCommand::Project) {
        MemoryStream out;
        WriteProject(in.record, out);
        const auto& b = out.Data();
        return WriteOutput(options.output, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), error)
            ? 0 : 1;
    }
    std::string tags = BuildTagsText(SplitLines(EditText(in.record.text)), in.record.corners);
    in.record.text = {};
    switch (options.command) {
    case RenderCommand::Tags:
        return Emit(options, std::move(tags), error);
    case RenderCommand::Page:
        return Emit(options, BuildPreviewPage(in.record.background, in.record.font, tags, options.dpi), error);
    case RenderCommand::Project:
    case RenderCommand::Show:
    case RenderCommand::None:
        break;
    }
    error = "no command";
    return 2;
}
