/*
 * Converts between LOGFONT records and QFont and holds one font in both forms. Both point-font
 * overloads end in CreateFontIndirect, which checks the record before it replaces the stored
 * record, the QFont and the valid flag together. QFontFromLogFont registers the Windows face
 * substitutions before it builds a font. LogFontFromQFont goes the other way and relies on
 * FaceNameFromQString to make the name fit.
 */
#include "framework/font.h"

#include "core_base/point_font.h"
#include "core_text/code_page.h"
#include "framework/face_aliases.h"
#include "framework/qt_code_page.h"
#include "framework/screen_dpi.h"

#include <QFontInfo>
#include <QStringList>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint8_t kDefaultCharset = 1;
constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kFamilyRoman = 0x10;
constexpr std::uint8_t kFamilySwiss = 0x20;
constexpr std::uint8_t kFamilyModern = 0x30;
constexpr std::uint8_t kFamilyScript = 0x40;
constexpr std::uint8_t kFamilyDecorative = 0x50;

// Faces that exist only on Windows name the installed families that stand
// for them, so a LOGFONT from there keeps its look here.
void RegisterSubstitutions()
{
    // The static local makes the registration run once per process, at the first conversion.
    static const bool done = [] {
        for (const FaceAlias& a : WindowsFaceAliases())
            QFont::insertSubstitutions(a.face, a.families);
        return true;
    }();
    (void)done;
}

QFont::StyleHint StyleHintOf(std::uint8_t pitchAndFamily)
{
    // The high four bits hold the family and the low ones the pitch: 0x31 masks to 0x30, so it
    // gives TypeWriter.
    switch (pitchAndFamily & 0xF0) {
    case kFamilyRoman: return QFont::Serif;
    case kFamilySwiss: return QFont::SansSerif;
    case kFamilyModern: return QFont::TypeWriter;
    case kFamilyScript: return QFont::Cursive;
    case kFamilyDecorative: return QFont::Decorative;
    default: return QFont::AnyStyle;
    }
}

} // namespace

bool CFont::IsUsableLogFont(const LOGFONT& lf)
{
    // The search is bounded by the array, so a name that fills it without a terminator is refused
    // without reading past its end.
    const void* end = std::memchr(lf.lfFaceName, 0, LF_FACESIZE);
    if (!end || lf.lfFaceName[0] == '\0')
        return false;
    if (lf.lfWeight < 0 || lf.lfWeight > 1000)
        return false;
    // Widened first, because the magnitude of the lowest 32-bit value does not fit in 32 bits.
    // -2048 passes, -2049 does not.
    auto tooBig = [](std::int32_t v) { return std::llabs(static_cast<long long>(v)) > kMaxFontPixels; };
    return !tooBig(lf.lfHeight) && !tooBig(lf.lfWidth);
}

bool CFont::CreatePointFont(int tenthsOfPoint, const QString& faceName)
{
    return CreatePointFont(tenthsOfPoint, faceName, GetScreenLogPixelsY());
}

bool CFont::CreatePointFont(int tenthsOfPoint, const QString& faceName, int logPixelsY)
{
    return CreateFontIndirect(MakePointFont(tenthsOfPoint, Cp932FromQString(faceName), logPixelsY));
}

bool CFont::CreateFontIndirect(const LOGFONT& lf)
{
    // Checked before any member changes, so a refused record leaves the previous font in place.
    if (!IsUsableLogFont(lf))
        return false;
    m_logFont = lf;
    m_font = QFontFromLogFont(lf);
    m_valid = true;
    return true;
}

void CFont::DeleteObject()
{
    m_logFont = LOGFONT();
    m_font = QFont();
    m_valid = false;
}

QFont QFontFromLogFont(const LOGFONT& lf)
{
    RegisterSubstitutions();
    QFont font;
    font.setFamilies({QStringFromCp932(lf.faceName())});
    // The sign is dropped: -12 and 12 both give 12 pixels. Zero skips the call below and keeps the
    // default size.
    const long long height = std::llabs(static_cast<long long>(lf.lfHeight));
    if (height > 0)
        font.setPixelSize(int(height));
    // Callers may pass a record that IsUsableLogFont has not seen, so the weight is also bounded
    // to the range QFont accepts.
    const int weight = lf.lfWeight == 0 ? 400 : lf.lfWeight;
    font.setWeight(QFont::Weight(qBound(1, weight, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setFixedPitch((lf.lfPitchAndFamily & 0x03) == kFixedPitch);
    font.setStyleHint(StyleHintOf(lf.lfPitchAndFamily));
    return font;
}

LOGFONT LogFontFromQFont(const QFont& font)
{
    LOGFONT lf;
    // A font sized in points answers -1 here; QFontInfo then gives the pixel size it resolves to.
    int pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = QFontInfo(font).pixelSize();
    lf.lfHeight = -pixels;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = kDefaultCharset;
    // Stays 0 for a style hint that has no LOGFONT family.
    std::uint8_t family = 0;
    switch (font.styleHint()) {
    case QFont::Serif: family = kFamilyRoman; break;
    case QFont::SansSerif: family = kFamilySwiss; break;
    case QFont::TypeWriter: family = kFamilyModern; break;
    case QFont::Cursive: family = kFamilyScript; break;
    case QFont::Decorative: family = kFamilyDecorative; break;
    default: break;
    }
    lf.lfPitchAndFamily = std::uint8_t(family | (font.fixedPitch() ? kFixedPitch : 0));
    const QString face = font.families().isEmpty() ? font.family() : font.families().first();
    lf.setFaceName(FaceNameFromQString(face));
    return lf;
}

std::string FaceNameFromQString(const QString& face)
{
    std::string bytes = Cp932FromQString(face);
    // Never leave half of a two-byte character at the 31-byte limit.
    std::size_t keep = 0;
    // Steps over whole characters: after 30 single bytes a two-byte character would reach 32, over
    // the limit of 31, so the name ends at 30.
    while (keep < bytes.size()) {
        std::size_t step = IsDBCSLeadByte(std::uint8_t(bytes[keep])) && keep + 1 < bytes.size() ? 2 : 1;
        if (keep + step > LF_FACESIZE - 1)
            break;
        keep += step;
    }
    bytes.resize(keep);
    return bytes;
}
