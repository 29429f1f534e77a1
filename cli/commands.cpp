#include "cli/commands.h"

#include "cli/input.h"
#include "cli/output.h"
#include "framework/code_page.h"
#include "gradient/preview_page.h"
#include "gradient/tags_text.h"

namespace {

int Emit(const RenderOptions& options, std::string cp932, std::string& error)
{
    if (options.encoding == TextEncoding::Utf8)
        cp932 = Utf8FromCp932(cp932);
    return WriteOutput(options.output, cp932, error) ? 0 : 1;
}

}

int RunCommand(const RenderOptions& options, std::string& error)
{
    InputText in = LoadTextInput(options.input, options.encoding);
    if (!in.error.empty()) {
        error = in.error;
        return 1;
    }
    std::string tags = BuildTagsText(in.lines, options.corners);
    in.lines = {};
    switch (options.command) {
    case RenderCommand::Tags:
        return Emit(options, std::move(tags), error);
    case RenderCommand::Page:
        return Emit(options, BuildPreviewPage(options.background, PreviewFontOf(options), tags, options.dpi),
                    error);
    case RenderCommand::None:
        break;
    }
    error = "no command";
    return 2;
}
