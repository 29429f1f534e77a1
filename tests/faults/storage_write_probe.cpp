// A test helper: one of the program's own writes, as a process of its own
// for the fault tests to run under injected failures.
//
//   storage_write_probe settings FILE   the settings that a run writes at
//                                       its end, committed at once
//   storage_write_probe preview FILE    the preview page of a short text
//
// Exits with 0 when the file was written; otherwise with 1, after writing
// to standard error the message that the program shows for the failure
// (the settings have none).

#include "core_desktop/preview_file.h"
#include "core_os/file_errors.h"
#include "exit_settings_set.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string path = argv[2];
    if (std::strcmp(argv[1], "settings") == 0) {
        CSettingsStore store(path);
        store.HoldWrites();
        exit_settings::WriteSet(store, 7);
        return store.CommitHeldWrites() ? 0 : 1;
    }
    if (std::strcmp(argv[1], "preview") == 0) {
        const std::vector<std::string> lines = {"a line of the page", "another line"};
        const PreviewWriteResult result = WritePreviewFile(path, RGB(255, 255, 255), settings::DefaultPreviewFont(96),
            lines, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), 0}, 96);
        if (result.status == PreviewWriteResult::Status::Written)
            return 0;
        if (result.status == PreviewWriteResult::Status::Failed)
            std::fprintf(stderr, "%s\n", FileErrorMessage(FileErrorCauseOf(result.error), path).c_str());
        return 1;
    }
    return 2;
}
