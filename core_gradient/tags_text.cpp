#include "core_gradient/tags_text.h"

#include "core_gradient/tags_generator.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

using namespace tags_detail;

namespace {

// A font tag is 29 bytes of markup around the character.
constexpr std::size_t kTagMarkup = 29;
constexpr std::size_t kLineBreakSize = 6;

// A large output is touched page by page as it fills; asking for huge pages
// saves most of the page faults, which cost more than the writing itself.
void PreferLargePages(const char* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    if (size < 4 * kHuge)
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHuge - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

std::string ColorToHtml(COLORREF color)
{
    std::string s(7, '#');
    std::memcpy(&s[1], kHex.digits[GetRValue(color)], 2);
    std::memcpy(&s[3], kHex.digits[GetGValue(color)], 2);
    std::memcpy(&s[5], kHex.digits[GetBValue(color)], 2);
    return s;
}

std::string MakeFontTag(std::string_view character, COLORREF color)
{
    std::string tag;
    tag.reserve(kTagMarkup + character.size() * 6);
    tag.append(FontMarkup::kHead, FontMarkup::kHeadSize - 1);
    tag += ColorToHtml(color);
    tag.append(FontMarkup::kMid, FontMarkup::kMidSize);
    tag += EscapeHtmlChars(character);
    tag.append(FontMarkup::kClose, FontMarkup::kCloseSize);
    return tag;
}

std::size_t TagsTextSize(const std::vector<std::string>& lines)
{
    // Every byte is a character of its own, except that a lead byte is
    // either joined to the next byte or dropped: the tags are the bytes less
    // the lead bytes, and the character bytes the bytes less the dropped ones.
    std::size_t bytes = 0, leads = 0, dropped = 0, extra = 0;
    for (const std::string& line : lines) {
        const auto* p = reinterpret_cast<const unsigned char*>(line.data());
        const std::size_t len = line.size();
        bytes += len;
        unsigned pending = 0;
        for (std::size_t j = 0; j < len; ++j) {
            const unsigned cls = kClass.of[p[j]];
            extra += cls >> kExtraShift;
            dropped += pending & ~(cls >> 1) & 1u;
            const unsigned lead = ~pending & cls & kLead;
            leads += lead;
            pending = lead;
        }
        dropped += pending;
    }
    if (bytes == 0)
        return 0;
    return kTagMarkup * (bytes - leads) + (bytes - dropped) + extra + lines.size() * kLineBreakSize;
}

std::string BuildTagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners)
{
    // The string is reserved once at its exact size, so it never moves and
    // is never filled twice.
    const std::size_t expected = TagsTextSize(lines);
    std::string out;
    if (expected == 0)
        return out;
    out.reserve(expected);
    PreferLargePages(out.data(), out.capacity());
    GenerateTags<FontMarkup, false>(
        lines, corners, [&out](const char* data, std::size_t size) { out.append(data, size); });
    assert(out.size() == expected);
    return out;
}

std::size_t Utf8TagsTextSize(const std::vector<std::string>& lines, const Cp932Utf8Chars& chars)
{
    // Character by character as the generator groups them: a lead byte
    // joins a trail byte or is dropped; an escaped byte takes its entity.
    std::size_t bytes = 0, size = 0;
    for (const std::string& line : lines) {
        const auto* p = reinterpret_cast<const unsigned char*>(line.data());
        const std::size_t len = line.size();
        bytes += len;
        int pendingLead = -1;
        for (std::size_t j = 0; j < len; ++j) {
            const unsigned cls = kClass.of[p[j]];
            if (pendingLead < 0 && (cls & kLead)) {
                pendingLead = p[j];
                continue;
            }
            size += kTagMarkup;
            if (pendingLead >= 0 && (cls & kTrail))
                size += chars.Double(std::uint8_t(pendingLead), p[j]).size;
            else if (cls >> kExtraShift)
                size += 1 + (cls >> kExtraShift);
            else
                size += chars.Single(p[j]).size;
            pendingLead = -1;
        }
    }
    if (bytes == 0)
        return 0;
    return size + lines.size() * kLineBreakSize;
}

std::size_t WriteUtf8TagsText(const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners,
    const Cp932Utf8Chars& chars, char* out, std::size_t size)
{
    // No large pages asked for here: where the system has none free, making
    // them costs more than the page faults they save (up to 1 s for 387 MB
    // against 0.25 s of ordinary faults).
    std::size_t at = 0;
    GenerateTags<FontMarkup, false, true>(
        lines, corners,
        [&](const char* data, std::size_t n) {
            // Never past the buffer; the count tells the caller of a size
            // that was not this text's.
            if (at < size)
                std::memcpy(out + at, data, std::min(n, size - at));
            at += n;
        },
        &chars);
    return at;
}
