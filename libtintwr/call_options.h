#pragma once

#include "core_gradient/rendered_output.h"
#include "core_options/option_rules.h"
#include "libtintwr/tintwr.h"

#include <array>

// What a call makes of the text.
enum class CallOutput { Tags, Page, Project };

// The options checked and made what the core takes: the request (corners,
// style, encoding, background, font, dpi) and how the text is read.
struct CallOptions
{
    RenderRequest request;
    TextEncoding encoding = TextEncoding::Utf8; // the output's
    bool utf8Input = true; // the text passed in is UTF-8
    bool bestFit = false;
    bool strict = false;
};

// Throws CallFailure for options that are not ones, out of range or against
// the rules between them, in the order tintwr-render checks its own.
CallOptions CheckCallOptions(const tintwr_options* options, CallOutput output);

// 0xRRGGBB to the core's colour and back.
COLORREF ColourOfRgb(std::uint32_t rgb);
std::uint32_t RgbOfColour(COLORREF colour);
