/*
 * Sets malloc to keep freed blocks, unless the flag asks otherwise.
 */
#include "bench/heap_reuse.h"

#include <cstring>
#include <malloc.h>

void KeepFreedBlocksUnlessAskedNotTo(int& argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fresh-pages") == 0) {
            for (int k = i; k + 1 < argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            return;
        }
    }
    mallopt(M_MMAP_MAX, 0);
    // Up to 1 GiB (1 << 30) free at the heap's top is kept.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
