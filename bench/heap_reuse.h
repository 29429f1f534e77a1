#pragma once

// glibc keeps freed blocks up to 32 MiB for reuse but hands larger ones back
// to the system, so every call on the 16 MB texts would write into fresh
// pages that the kernel zeroes first, and the figure would measure that
// zeroing. Keeping every block (no mmap of its own for a large one, no
// trimming of the heap) makes the 16 MB texts run as the 1 MB texts do.
// "--fresh-pages" among the arguments measures the other way; it is taken
// out of them.
void KeepFreedBlocksUnlessAskedNotTo(int& argc, char** argv);
