#pragma once

#include "core_text/unicode_properties.h"

// Finds the boundaries of extended grapheme clusters, one code point at a
// time, by the rules GB3 to GB13 of Unicode text segmentation (GB9c, which
// needs the Indic conjunct break property, is not applied: the database the
// tables come from has no such property before version 15.1). Every rule
// looks back no further than the start of the cluster it is in, so a
// breaker may be reset at any boundary.
class GraphemeBreaker
{
public:
    // Takes the next code point's properties; whether a cluster boundary
    // lies before it. The first code point after a reset always starts one.
    [[gnu::always_inline]] bool Next(std::uint8_t properties)
    {
        const GraphemeBreak b = GraphemeBreakOf(properties);
        const bool boundary = m_started ? BoundaryBefore(b, properties) : true;
        m_started = true;
        if ((properties & kExtendedPictographic) || (b == GraphemeBreak::Extend && m_emoji == Emoji::Pictograph))
            m_emoji = Emoji::Pictograph;
        else if (b == GraphemeBreak::ZWJ && m_emoji == Emoji::Pictograph)
            m_emoji = Emoji::Joiner;
        else
            m_emoji = Emoji::None;
        m_oddIndicators = b == GraphemeBreak::RegionalIndicator && !m_oddIndicators;
        m_previous = b;
        return boundary;
    }

    void Reset() { *this = GraphemeBreaker(); }

private:
    static bool IsControl(GraphemeBreak b)
    {
        return b == GraphemeBreak::Control || b == GraphemeBreak::CR || b == GraphemeBreak::LF;
    }

    bool BoundaryBefore(GraphemeBreak b, std::uint8_t properties) const
    {
        using G = GraphemeBreak;
        const G p = m_previous;
        if (p == G::CR && b == G::LF)
            return false; // GB3
        if (IsControl(p) || IsControl(b))
            return true; // GB4, GB5
        if (p == G::L && (b == G::L || b == G::V || b == G::LV || b == G::LVT))
            return false; // GB6
        if ((p == G::LV || p == G::V) && (b == G::V || b == G::T))
            return false; // GB7
        if ((p == G::LVT || p == G::T) && b == G::T)
            return false; // GB8
        if (b == G::Extend || b == G::ZWJ || b == G::SpacingMark || p == G::Prepend)
            return false; // GB9, GB9a, GB9b
        if (m_emoji == Emoji::Joiner && (properties & kExtendedPictographic))
            return false; // GB11
        if (b == G::RegionalIndicator && m_oddIndicators)
            return false; // GB12, GB13
        return true; // GB999
    }

    // Where the code points since the last boundary stand in a pictograph
    // sequence: a pictograph and Extend after it, then a ZWJ.
    enum class Emoji : std::uint8_t { None, Pictograph, Joiner };

    GraphemeBreak m_previous = GraphemeBreak::Other;
    Emoji m_emoji = Emoji::None;
    bool m_oddIndicators = false; // an odd number of regional indicators just before
    bool m_started = false;
};
