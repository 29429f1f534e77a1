#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Plain re-declarations of the few Windows record types that the program's
// byte formats carry. The stored bytes keep the Windows layout, so every
// record has an explicit little-endian (de)serialisation and never goes to
// disk as a struct dump.
//
// <windows.h> declares the same names (some as macros), so a file includes
// one or the other: only the system layer's Win32 side includes
// <windows.h>, and none of its headers includes this one.
#if defined(_WINDEF_) || defined(_WINDOWS_)
#error "core_base/win_types.h and <windows.h> declare the same names: a file includes only one of them"
#endif

using COLORREF = std::uint32_t; // 0x00BBGGRR, red in the low byte
using BOOL = int;
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t GetGValue(COLORREF c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t GetBValue(COLORREF c) { return std::uint8_t((c >> 16) & 0xFF); }

constexpr std::size_t LF_FACESIZE = 32;

struct LOGFONT
{
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};

    // The face name up to its terminating zero (or all 32 bytes when none).
    std::string faceName() const;
    // Copies at most 31 bytes and always leaves a terminator.
    void setFaceName(std::string_view name);

    bool operator==(const LOGFONT&) const = default;
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps its 60-byte ANSI layout");

constexpr std::size_t kLogFontSize = 60;
std::array<std::uint8_t, kLogFontSize> LogFontToBytes(const LOGFONT& lf);
// Reads the first 60 bytes of data; the caller guarantees at least 60.
LOGFONT LogFontFromBytes(const std::uint8_t* p);

struct POINT32
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const POINT32&) const = default;
};

struct RECT32
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const RECT32&) const = default;
};

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;

struct WINDOWPLACEMENT
{
    std::uint32_t length = 44;
    std::uint32_t flags = 0;
    std::uint32_t showCmd = SW_SHOWNORMAL;
    POINT32 ptMinPosition;
    POINT32 ptMaxPosition;
    RECT32 rcNormalPosition;
    bool operator==(const WINDOWPLACEMENT&) const = default;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44, "WINDOWPLACEMENT keeps its 44-byte layout");

constexpr std::size_t kWindowPlacementSize = 44;
std::array<std::uint8_t, kWindowPlacementSize> WindowPlacementToBytes(const WINDOWPLACEMENT& wp);
WINDOWPLACEMENT WindowPlacementFromBytes(const std::uint8_t* p);

// Little-endian helpers shared by every byte format.
inline void PutLE32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
inline std::uint32_t GetLE32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline void PutLE16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
inline std::uint16_t GetLE16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
