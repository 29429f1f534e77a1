#include "core_project/project_codec.h"

#include <cstdlib>

namespace {

class UnsizedStream : public MemoryStream
{
public:
    using MemoryStream::MemoryStream;
    std::optional<std::uint64_t> Remaining() const override { return std::nullopt; }
};

bool SameRecord(const ProjectRecord& a, const ProjectRecord& b)
{
    return a.corners == b.corners && a.font == b.font && a.background == b.background && a.text == b.text;
}

} // namespace

// Reads the input as a project file from a stream that knows its size and
// from one that does not: both must agree, and a record read must come back
// unchanged through the writer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    MemoryStream sized(bytes);
    UnsizedStream unsized(bytes);
    ProjectRecord a, b;
    ReadOutcome outcome = ReadProject(sized, a);
    if (ReadProject(unsized, b) != outcome || !SameRecord(a, b))
        std::abort();
    if (outcome != ReadOutcome::Read)
        return 0;

    MemoryStream out;
    WriteProject(a, out);
    MemoryStream again(out.Data());
    ProjectRecord c;
    if (ReadProject(again, c) != ReadOutcome::Read || !SameRecord(a, c) || again.Remaining() != 0u)
        std::abort();
    return 0;
}
