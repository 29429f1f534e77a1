#pragma once

#include "cli/input.h"
#include "cli/options.h"
#include "cli/project_input.h"
#include "core_base/byte_sink.h"

#include <string>

// Carries out the parsed command; the exit status (0, or 1 when the input
// cannot be read or the output not written, with the message in error).
int RunCommand(const RenderOptions& options, std::string& error);

// The tags text, or the page around it, of the input, written to out in
// pieces. Throws what out throws.
void WriteTagsOrPage(const RenderOptions& options, const SourceInput& in, ByteSink& out);

// The command's output, written to out, with the characters of a UTF-8
// text that CP932 lacks found beside it.
ReplacedCharacters WriteOutputOf(const RenderOptions& options, SourceInput& in, ByteSink& out);
