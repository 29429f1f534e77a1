/*
 * Loads the input of a command as a project record or as decoded text, and prints a record for
 * people to read. LoadSourceInput reads all the bytes first, then decides between the two. A
 * project is decoded and the given options are laid over it; a text is checked, decoded to UTF-8
 * or CP932 and paired with a record made from the options. InputLines later cuts either kind into
 * lines, which stay valid only as long as the SourceInput they view.
 */
#include "cli/project_input.h"

#include "cli/command_error.h"
#include "cli/input.h"
#include "core_base/ascii_text.h"
#include "core_base/point_font.h"
#include "core_gradient/control_stand_ins.h"
#include "core_gradient/tags_text.h"
#include "core_text/code_page.h"
#include "core_text/text_lines.h"

#include <cstring>
#include <future>
#include <span>

namespace {

// Measures the lines in two halves at once, each on a thread of its own
// where the text is large enough to gain from it.
UnicodeMeasure MeasureLines(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitTextFileLines(text);
    const std::span<const std::string_view> all(lines);
    // Below 1 MiB, or with a single line, there is nothing worth dividing.
    if (text.size() < (1u << 20) || lines.size() < 2)
        return MeasureUnicodeLines(all);
    const std::size_t half = lines.size() / 2;
    // The thread uses all by reference. That holds even if measuring the first half throws, since
    // a future from std::async waits for its thread when it is destroyed, and second is destroyed
    // before all and lines.
    std::future<UnicodeMeasure> second
        = std::async(std::launch::async, [&all, half] { return MeasureUnicodeLines(all.subspan(half)); });
    const UnicodeMeasure a = MeasureUnicodeLines(all.first(half));
    const UnicodeMeasure b = second.get();
    // The text is as wide as its widest line and valid only if both halves are. Five lines are
    // split 2 and 3, so none is measured twice or left out.
    return {a.width > b.width ? a.width : b.width, a.valid && b.valid};
}

} // namespace

bool IsProjectInput(const std::string& path, std::string_view bytes)
{
    // The size test comes before memcmp, which would otherwise read past the end of a short input.
    return EndsWithIgnoringCase(path, ".twr")
        || (bytes.size() >= sizeof kProjectMagic
            && std::memcmp(bytes.data(), kProjectMagic, sizeof kProjectMagic) == 0);
}

LOGFONT OverrideFont(LOGFONT font, const RenderOptions& options)
{
    // Only options that were given change the font; the rest of the project's description stays as
    // stored.
    if (options.faceGiven)
        font.setFaceName(options.faceName);
    if (options.fontHeight)
        font.lfHeight = *options.fontHeight;
    // Comes after the height, so the size would win if both were set. Only the height is taken
    // from the temporary font, so its empty face does not matter.
    if (options.fontSizeTenths)
        font.lfHeight = MakePointFont(*options.fontSizeTenths, "", options.dpi).lfHeight;
    if (options.fontWeightGiven)
        font.lfWeight = options.fontWeight;
    // Can only switch italics on: without the option, a project's italic font stays italic.
    if (options.italic)
        font.lfItalic = 1;
    return font;
}

SourceInput LoadSourceInput(const RenderOptions& options)
{
    SourceInput in;
    std::string bytes = ReadInput(options.input);

    if (IsProjectInput(options.input, bytes)) {
        in.isProject = true;
        MemoryStream stream(bytes);
        bytes = {};
        ReadOutcome outcome = ReadProject(stream, in.record);
        if (outcome != ReadOutcome::Read)
            throw CommandError("cannot read project " + InputName(options.input) + ": " + ReadOutcomeName(outcome));
        if (options.cornersGiven)
            in.record.corners = options.corners;
        if (options.backgroundGiven)
            in.record.background = options.background;
        in.record.font = OverrideFont(in.record.font, options);
        return in;
    }

    // Checked on the raw bytes, before decoding, so the line number is that of the file as read.
    if (auto line = ZeroByteLine(bytes))
        throw CommandError(
            InputName(options.input) + " is not text: it holds a zero byte on line " + std::to_string(*line));
    // The project command falls outside this and gets its text in CP932, even from UTF-8 input.
    in.unicode = options.encoding == TextEncoding::Utf8 && !options.bestFit
        && (options.command == RenderCommand::Tags || options.command == RenderCommand::Page);
    DecodedText decoded = DecodeText(std::move(bytes), options.encoding, in.unicode);
    if (in.unicode) {
        // Measuring the lines checks them too, in the same pass.
        in.measure = MeasureLines(decoded.utf8);
        // Measuring tells only whether the text is valid. The search for the bad byte's line and
        // column runs only after a failure, so a good text does not pay for it.
        if (!in.measure.valid)
            decoded.invalid = FindInvalidUtf8(decoded.utf8);
    }
    if (decoded.invalid)
        throw CommandError(InputName(options.input) + " is not valid UTF-8 (the first bad byte on line "
            + std::to_string(decoded.invalid->line) + ", column " + std::to_string(decoded.invalid->column)
            + "); for Shift_JIS text use --encoding cp932");
    // Either text is the UTF-8 itself, or it is the CP932 form and the UTF-8 is kept beside it.
    // InputLines reads only text.
    if (in.unicode) {
        in.text = std::move(decoded.utf8);
    } else {
        in.text = std::move(decoded.cp932);
        in.utf8 = std::move(decoded.utf8);
    }
    in.record.corners = options.corners;
    in.record.background = options.background;
    in.record.font = PreviewFontOf(options);
    return in;
}

std::vector<std::string_view> InputLines(const SourceInput& in)
{
    if (in.isProject)
        return SplitLineViews(EditText(in.record.text));
    return SplitTextFileLines(in.text);
}

std::string DescribeProject(ReadOutcome outcome, const ProjectRecord& record)
{
    const LOGFONT& f = record.font;
    std::string out = std::string("outcome: ") + ReadOutcomeName(outcome) + "\n";
    out += "colors:";
    for (COLORREF c : record.corners) {
        out += ' ';
        out += ColorToHtml(c);
    }
    out += "\nbackground: " + ColorToHtml(record.background) + "\n";
    // The fields have different integer types; widening them all to long long lets one loop print
    // them, in this order.
    const std::pair<const char*, long long> fields[] = {
        {"lfHeight", f.lfHeight},
        {"lfWidth", f.lfWidth},
        {"lfEscapement", f.lfEscapement},
        {"lfOrientation", f.lfOrientation},
        {"lfWeight", f.lfWeight},
        {"lfItalic", f.lfItalic},
        {"lfUnderline", f.lfUnderline},
        {"lfStrikeOut", f.lfStrikeOut},
        {"lfCharSet", f.lfCharSet},
        {"lfOutPrecision", f.lfOutPrecision},
        {"lfClipPrecision", f.lfClipPrecision},
        {"lfQuality", f.lfQuality},
        {"lfPitchAndFamily", f.lfPitchAndFamily},
    };
    for (const auto& [name, value] : fields)
        out += std::string(name) + ": " + std::to_string(value) + "\n";
    // The face comes from the file: its controls must not reach a terminal.
    out += "lfFaceName: " + WithControlStandIns(Utf8FromCp932(f.faceName())) + "\n";
    out += "text-bytes: " + std::to_string(record.text.size()) + "\n";
    out += "text-lines: " + std::to_string(SplitLines(record.text).size()) + "\n";
    return out;
}
