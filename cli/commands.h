#pragma once

#include "cli/options.h"
#include "cli/project_input.h"
#include "core_base/byte_sink.h"

#include <string>

// Carries out the parsed command; the exit status (0, or 1 when the input
// cannot be read or the output not written, with the message in error).
int RunCommand(const RenderOptions& options, std::string& error);

// The tags text, or the page around it, of the input, written to out in
// pieces: generated in CP932 and converted piece by piece when the output
// is UTF-8. Throws what out throws.
void WriteTagsOrPage(const RenderOptions& options, const SourceInput& in, ByteSink& out);
