#include "core_desktop/preview_file.h"

#include "core_gradient/rendered_output.h"
#include "core_os/background_sink.h"
#include "core_os/file_stream.h"

#include <memory>

namespace {

// The page file lives only while the program runs and is read on this
// system alone, which sees it complete once it is in place: it is not
// flushed to the disk. It is the program's own file, beside the program or
// in a place of the user's: never written through a link, readable by its
// user alone.
std::unique_ptr<FileWriteStream> OpenPage(const std::string& path)
{
    try {
        return std::make_unique<FileWriteStream>(
            path, NonRegularTarget::Refuse, CommitSync::None, TargetAccess::Private);
    } catch (const StreamError&) {
        return nullptr;
    }
}

// Writes to the file, and hands each piece on to `seen` after it.
class PageFileSink final : public ByteSink
{
public:
    PageFileSink(FileWriteStream& file, ByteSink* seen) : m_file(file), m_seen(seen) { }

    using ByteSink::Write;
    void Write(const char* data, std::size_t size) override
    {
        m_file.Write(data, size);
        if (m_seen)
            m_seen->Write(data, size);
    }

private:
    FileWriteStream& m_file;
    ByteSink* m_seen;
};

} // namespace

PreviewWriteResult WritePreviewFile(const std::string& path, COLORREF background, const LOGFONT& font,
    const std::vector<std::string>& lines, const std::array<COLORREF, 4>& corners, int logPixelsY, ByteSink* seen)
{
    const std::unique_ptr<FileWriteStream> file = OpenPage(path);
    if (!file)
        return {PreviewWriteResult::Status::NotOpened, 0, std::nullopt};
    try {
        // The tags are made here while a thread of the sink's own writes
        // them, so they are never held whole.
        PageFileSink sink(*file, seen);
        BackgroundSink writer(sink);
        // The system's own page: the font tags in CP932, no character set
        // declared (the program serves the file as Shift_JIS).
        RenderRequest page;
        page.corners = corners;
        page.encoding = TagsEncoding::Cp932;
        page.page = true;
        page.declareCharset = false;
        page.background = background;
        page.font = font;
        page.dpi = logPixelsY;
        WriteRenderedOutput(page, lines, writer);
        writer.Finish();
        // Renaming keeps the inode: the descriptor names the file that
        // takes the page's place.
        std::optional<FileIdentity> identity = FileIdentityOfDescriptor(file->Descriptor());
        file->Commit();
        return {PreviewWriteResult::Status::Written, 0, identity};
    } catch (const StreamError& e) {
        return {PreviewWriteResult::Status::Failed, e.ErrorNumber(), std::nullopt};
    }
}
