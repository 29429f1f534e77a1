#pragma once

#include "cli/input.h"
#include "cli/options.h"
#include "cli/project_input.h"
#include "core_base/byte_sink.h"

#include <string>

// Carries out the parsed command. Throws CommandError when the input cannot
// be read or the output not written.
void RunCommand(const RenderOptions& options);

// The tags text, or the page around it, of the input, written to out in
// pieces. Throws what out throws.
void WriteTagsOrPage(const RenderOptions& options, const SourceInput& in, ByteSink& out);

// Whether WriteOutputOf looks for the characters of a UTF-8 text that
// CP932 lacks: not when they have been looked for already.
enum class ReplacedScan {
    Beside, // while the output is written
    Skip, // none are reported
};

// The command's output, written to out, with the characters of a UTF-8
// text that CP932 lacks found as scan says.
ReplacedCharacters WriteOutputOf(const RenderOptions& options, SourceInput& in, ByteSink& out, ReplacedScan scan);
