// The npm package's module is the library's C interface alone: its
// functions come from tintwr_library, kept by the link's export list.
#include "libtintwr/tintwr.h"

// Layout checks for the JavaScript side, which reads and writes these
// records at fixed offsets in the module's 32-bit memory.
#include <cstddef>
static_assert(sizeof(void*) == 4 && sizeof(size_t) == 4, "the package's wrapper reads a 32-bit memory");
static_assert(
    sizeof(tintwr_options) == 104 && offsetof(tintwr_options, font_face) == 48 && offsetof(tintwr_options, lang) == 100,
    "the wrapper's offsets of tintwr_options");
static_assert(
    sizeof(tintwr_output) == 24 && offsetof(tintwr_output, replaced) == 12, "the wrapper's offsets of tintwr_output");
static_assert(sizeof(tintwr_project) == 76 && offsetof(tintwr_project, font_face) == 28
        && offsetof(tintwr_project, font_points) == 60 && offsetof(tintwr_project, message) == 68,
    "the wrapper's offsets of tintwr_project");
