#include "core_base/win_types.h"

std::string LOGFONT::faceName() const
{
    // The search is bounded because a face read from bytes may fill the field without a zero.
    const void* end = std::memchr(lfFaceName, 0, LF_FACESIZE);
    std::size_t n = end ? std::size_t(static_cast<const char*>(end) - lfFaceName) : LF_FACESIZE;
    return std::string(lfFaceName, n);
}

void LOGFONT::setFaceName(std::string_view name)
{
    // Clearing the whole field also wipes the tail of a longer earlier name, which would otherwise
    // reach the stored bytes and the comparison of records.
    std::memset(lfFaceName, 0, LF_FACESIZE);
    std::size_t n = name.size() < LF_FACESIZE - 1 ? name.size() : LF_FACESIZE - 1;
    std::memcpy(lfFaceName, name.data(), n);
}

std::array<std::uint8_t, kLogFontSize> LogFontToBytes(const LOGFONT& lf)
{
    std::array<std::uint8_t, kLogFontSize> b{};
    PutLE32(b.data(), std::uint32_t(lf.lfHeight));
    PutLE32(&b[4], std::uint32_t(lf.lfWidth));
    PutLE32(&b[8], std::uint32_t(lf.lfEscapement));
    PutLE32(&b[12], std::uint32_t(lf.lfOrientation));
    PutLE32(&b[16], std::uint32_t(lf.lfWeight));
    b[20] = lf.lfItalic;
    b[21] = lf.lfUnderline;
    b[22] = lf.lfStrikeOut;
    b[23] = lf.lfCharSet;
    b[24] = lf.lfOutPrecision;
    b[25] = lf.lfClipPrecision;
    b[26] = lf.lfQuality;
    b[27] = lf.lfPitchAndFamily;
    std::memcpy(&b[28], lf.lfFaceName, LF_FACESIZE);
    return b;
}

LOGFONT LogFontFromBytes(const std::uint8_t* p)
{
    LOGFONT lf;
    lf.lfHeight = std::int32_t(GetLE32(p + 0));
    lf.lfWidth = std::int32_t(GetLE32(p + 4));
    lf.lfEscapement = std::int32_t(GetLE32(p + 8));
    lf.lfOrientation = std::int32_t(GetLE32(p + 12));
    lf.lfWeight = std::int32_t(GetLE32(p + 16));
    lf.lfItalic = p[20];
    lf.lfUnderline = p[21];
    lf.lfStrikeOut = p[22];
    lf.lfCharSet = p[23];
    lf.lfOutPrecision = p[24];
    lf.lfClipPrecision = p[25];
    lf.lfQuality = p[26];
    lf.lfPitchAndFamily = p[27];
    std::memcpy(lf.lfFaceName, p + 28, LF_FACESIZE);
    return lf;
}

std::array<std::uint8_t, kWindowPlacementSize> WindowPlacementToBytes(const WINDOWPLACEMENT& wp)
{
    std::array<std::uint8_t, kWindowPlacementSize> b{};
    const std::uint32_t v[11] = {wp.length, wp.flags, wp.showCmd, std::uint32_t(wp.ptMinPosition.x),
        std::uint32_t(wp.ptMinPosition.y), std::uint32_t(wp.ptMaxPosition.x), std::uint32_t(wp.ptMaxPosition.y),
        std::uint32_t(wp.rcNormalPosition.left), std::uint32_t(wp.rcNormalPosition.top),
        std::uint32_t(wp.rcNormalPosition.right), std::uint32_t(wp.rcNormalPosition.bottom)};
    for (int i = 0; i < 11; ++i)
        PutLE32(&b[std::size_t(i) * 4], v[i]);
    return b;
}

WINDOWPLACEMENT WindowPlacementFromBytes(const std::uint8_t* p)
{
    WINDOWPLACEMENT wp;
    wp.length = GetLE32(p + 0);
    wp.flags = GetLE32(p + 4);
    wp.showCmd = GetLE32(p + 8);
    wp.ptMinPosition = {std::int32_t(GetLE32(p + 12)), std::int32_t(GetLE32(p + 16))};
    wp.ptMaxPosition = {std::int32_t(GetLE32(p + 20)), std::int32_t(GetLE32(p + 24))};
    wp.rcNormalPosition = {std::int32_t(GetLE32(p + 28)), std::int32_t(GetLE32(p + 32)), std::int32_t(GetLE32(p + 36)),
        std::int32_t(GetLE32(p + 40))};
    return wp;
}
