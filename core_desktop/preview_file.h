#pragma once

#include "core_base/byte_sink.h"
#include "core_base/win_types.h"
#include "core_os/file_identity.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct PreviewWriteResult
{
    enum class Status {
        Written,
        NotOpened, // nothing was written; the caller reports nothing
        Failed, // writing or closing failed; the caller reports `error`
    };
    Status status = Status::Written;
    int error = 0; // errno of the failure
    // The file that was put in place, when Written: only this file is the
    // program's own to remove later.
    std::optional<FileIdentity> identity;
};

// Writes the preview page of the lines' tags (those of BuildTagsText) to
// path, the tags made while they are written, so that they are never held
// whole. The page goes to a new file in the same folder that then replaces
// the old one, so a reader never sees half a page; on any failure the old
// page stays as it was. The file is for this system's readers while the
// program runs: it is not flushed to the disk first. It is a private file
// (TargetAccess::Private): a link at path or a file of another user is not
// written, and the page is readable by its user alone. Each piece of the page
// also goes to `seen`, when given, in order and before the page is put in
// place, from a thread of the writer's own.
PreviewWriteResult WritePreviewFile(const std::string& path, COLORREF background, const LOGFONT& font,
    const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners, int logPixelsY,
    ByteSink* seen = nullptr);
