// A test helper: what the program does with its settings at its end, as a
// process of its own that a test can kill or race against others.
//
//   exit_settings_writer FILE N [WAIT-FD]
//
// Holds the writes of set N (exit_settings_set.h) to FILE, then, before
// writing them, writes one byte to standard output; with WAIT-FD it then
// waits for that descriptor's end of file. Exits with 0 when the file was
// written.

#include "exit_settings_set.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    CSettingsStore store(argv[1]);
    store.HoldWrites();
    exit_settings::WriteSet(store, std::atoi(argv[2]));
    if (::write(STDOUT_FILENO, "r", 1) != 1)
        return 3;
    if (argc > 3) {
        char c;
        while (::read(std::atoi(argv[3]), &c, 1) > 0) { }
    }
    return store.CommitHeldWrites() ? 0 : 1;
}
