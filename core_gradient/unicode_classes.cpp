/*
 * Builds the table inside a function-local static, which C++ initialises once even when several
 * threads call first, so later calls only read the finished heap copy.
 */
#include "core_gradient/unicode_classes.h"

#include "core_text/cp932_held_chars.h"

#include <memory>

namespace tags_detail {

const UnicodeClasses& UnicodeClasses::Get()
{
    static const std::unique_ptr<UnicodeClasses> classes = [] {
        std::unique_ptr<UnicodeClasses> c(new UnicodeClasses);
        const Cp932HeldChars& held = Cp932HeldChars::Get();
        for (char32_t cp = 0; cp < 0x10000; ++cp)
            c->m_bmp[cp] = std::uint8_t(UnicodeProperties(cp) | held.Bytes(cp) << kHeldShift);
        return c;
    }();
    return *classes;
}

} // namespace tags_detail
