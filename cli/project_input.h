#pragma once

#include "cli/options.h"
#include "core_gradient/tags_writer.h"
#include "core_project/project_codec.h"

#include <optional>
#include <string>
#include <string_view>

// INPUT as the commands see it: a text, or a project file.
struct SourceInput
{
    ProjectRecord record; // for a text: the options' values, and no text
    bool isProject = false;
    std::string text; // a text file's bytes in CP932, or in UTF-8 when unicode (a project's text is the record's)
    std::string utf8; // a UTF-8 text file as it was read, for FindReplaced; empty when unicode
    bool unicode = false; // text is UTF-8 and coloured with every character kept
    UnicodeMeasure measure; // when unicode: how text's lines measure
};

// A project is recognised by its magic; a file named "*.twr" is read as a
// project whatever it holds, so that a damaged one is reported as such.
bool IsProjectInput(const std::string& path, std::string_view bytes);

// Reads INPUT. A project gives its record with the options given on the
// command line put over it; a project that does not read is an error
// ("wrong magic", "data ended"). A text gives its bytes in CP932 and a
// record of the corner colours, the background and the preview font of the
// options; a text holding a zero byte is an error, and so is one in UTF-8
// that is not valid UTF-8. Tags and pages of UTF-8 keep the text in UTF-8,
// unless the options ask for the best fit. Errors throw CommandError.
SourceInput LoadSourceInput(const RenderOptions& options);

// The lines to colour: a project's text as stored (up to a zero byte, a
// final line break giving an empty last line), a text file's with its final
// line break ending the last line. Views into in.
std::vector<std::string_view> InputLines(const SourceInput& in);

// The preview font of a project with the font options given put over it.
LOGFONT OverrideFont(LOGFONT font, const RenderOptions& options);

// The record as "name: value" lines: outcome, colors, background, the font
// description's fields, text-bytes and text-lines.
std::string DescribeProject(ReadOutcome outcome, const ProjectRecord& record);
