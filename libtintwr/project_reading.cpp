// Reading a project file's bytes into the C record.
#include "core_base/byte_stream.h"
#include "core_gradient/page.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "core_text/text_lines.h"
#include "libtintwr/call_failure.h"
#include "libtintwr/call_options.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The screen that a project's point size is told for.
constexpr int kPointsDpi = 96;

// Expects a zeroed project. Each copy goes into its field at once, so when a later one throws, the
// caller's handler can release what was already made.
void Fill(tintwr_project* p, const ProjectRecord& record, ReadOutcome outcome)
{
    const std::string text = Utf8FromCp932(EditText(record.text));
    const std::string face = Utf8FromCp932(record.font.faceName());
    p->text = MallocCopy(text.data(), text.size());
    p->text_size = text.size();
    // Counts the CP932 bytes as stored, whereas text_size counts the UTF-8 text after EditText, so
    // the two can differ.
    p->stored_text_size = record.text.size();
    p->font_face = MallocCopy(face.data(), face.size());
    for (std::size_t i = 0; i < 4; ++i)
        p->corners[i] = RgbOfColor(record.corners[i]);
    p->background = RgbOfColor(record.background);
    const LOGFONT& f = record.font;
    p->font_height = f.lfHeight;
    p->font_width = f.lfWidth;
    p->font_escapement = f.lfEscapement;
    p->font_orientation = f.lfOrientation;
    p->font_weight = f.lfWeight;
    p->font_italic = f.lfItalic;
    p->font_underline = f.lfUnderline;
    p->font_strike_out = f.lfStrikeOut;
    p->font_char_set = f.lfCharSet;
    p->font_out_precision = f.lfOutPrecision;
    p->font_clip_precision = f.lfClipPrecision;
    p->font_quality = f.lfQuality;
    p->font_pitch_and_family = f.lfPitchAndFamily;
    p->font_points = LogHeightToPoints(f, kPointsDpi);
    // WrongMagic never gets here; the caller throws on it before calling Fill.
    p->outcome = outcome == ReadOutcome::Read ? TINTWR_PROJECT_READ : TINTWR_PROJECT_DATA_ENDED;
}

} // namespace

extern "C" {

void tintwr_project_free(tintwr_project* project)
{
    if (!project)
        return;
    std::free(project->text);
    std::free(project->font_face);
    std::free(project->message);
    // Null pointers make a second release harmless and leave the record ready for the next read.
    std::memset(project, 0, sizeof *project);
}

int tintwr_read_project(const void* bytes, size_t size, tintwr_project* project)
{
    if (!project)
        return TINTWR_INVALID_ARGUMENT;
    // Frees the pointers in the record, so it must be zeroed or come from an earlier call, and
    // bytes must not lie in its old text.
    tintwr_project_free(project);
    return RunGuarded(
        [&] {
            if (!bytes && size > 0)
                throw CallFailure(TINTWR_INVALID_ARGUMENT, "no bytes");
            // A null pointer counts as empty input here, and ReadProject decides what that comes
            // to.
            MemoryStream stream(std::string_view(static_cast<const char*>(bytes), bytes ? size : 0));
            ProjectRecord record;
            const ReadOutcome outcome = ReadProject(stream, record);
            if (outcome == ReadOutcome::WrongMagic)
                throw CallFailure(TINTWR_NOT_PROJECT, "not a project file: wrong magic");
            try {
                Fill(project, record, outcome);
            } catch (...) {
                // Runs before RunGuarded writes the message; the other way round, the zeroing
                // would lose it.
                tintwr_project_free(project); // no half-filled record
                throw;
            }
        },
        FailureReport{&project->message});
}

} // extern "C"
