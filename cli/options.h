#pragma once

#include "core_base/win_types.h"
#include "core_gradient/tags_format.h"
#include "core_options/option_rules.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

enum class RenderCommand {
    None,
    Tags,
    Page,
    Project, // write a project file
    Show, // print a project file's record
};

struct RenderOptions
{
    RenderCommand command = RenderCommand::None;
    bool help = false;
    bool version = false;

    std::array<COLORREF, 4> corners = {0, 0, 0, 0}; // TL, TR, BL, BR
    COLORREF background = RGB(255, 255, 255);
    std::string faceName; // CP932; empty until parsed
    std::optional<std::int32_t> fontHeight; // else a 12-point font at dpi
    std::optional<int> fontSizeTenths; // --font-size, in tenths of a point
    std::int32_t fontWeight = 0;
    bool italic = false;
    int dpi = 96;
    TextEncoding encoding = TextEncoding::Utf8;
    TagsStyle style;
    bool strict = false; // refuse a text that CP932 cannot hold
    bool ansiColoursGiven = false;
    bool controlsGiven = false;
    std::optional<std::string> lang; // the page's language; else the encoding's default
    bool bestFit = false; // UTF-8 tags and pages through CP932, as the program has them

    // Which of the project's values the command line overrides, when INPUT
    // is a project.
    bool cornersGiven = false;
    bool backgroundGiven = false;
    bool faceGiven = false;
    bool fontWeightGiven = false;

    std::string input = "-"; // "-" is standard input
    std::optional<std::string> output; // else standard output ("-o -" too)
    bool outputGiven = false;
};

struct ParseOutcome
{
    RenderOptions options;
    std::string error; // bad usage, one line; empty when the arguments are good
};

// The arguments after the program name.
ParseOutcome ParseArguments(const std::vector<std::string>& args);

// The preview font that the options describe.
LOGFONT PreviewFontOf(const RenderOptions& options);
