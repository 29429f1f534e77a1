#pragma once

#include <cstddef>

// Counts the bytes that the program holds through operator new (the
// replacement in alloc_counter.cpp), so a benchmark can report the peak
// memory of one call.
namespace alloc_counter {

std::size_t Current();
std::size_t Peak();
// Starts a new peak from what is held now.
void ResetPeak();

} // namespace alloc_counter
