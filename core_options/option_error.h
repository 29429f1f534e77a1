#pragma once

#include <string>

// Why a front end's options cannot be used. The kinds stay stable, so that
// a front end can tell them apart (and say them in its own words); the
// message says it in tintwr-render's.
enum class OptionErrorKind {
    None,
    BadColour, // a colour (or a colour list's item) that is none of the colour forms
    ColourCount, // a colour list of other than one, two or four colours
    BadValue, // an option's value that it does not take, or out of its range
    Conflict, // options that cannot go together
};

struct OptionError
{
    OptionErrorKind kind = OptionErrorKind::None;
    std::string message; // one line, empty for None

    explicit operator bool() const { return kind != OptionErrorKind::None; }
};

inline OptionError MakeOptionError(OptionErrorKind kind, std::string message)
{
    return OptionError{kind, std::move(message)};
}
