#pragma once

#include "core_base/byte_stream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct stat;

// Reads a file. Opening, reading and writing failures throw StreamError;
// writing to it always fails (EBADF).
class FileReadStream : public ByteStream
{
public:
    // With regularOnly, anything but a regular file (a named pipe, a device,
    // a folder) is refused with EINVAL at once instead of being opened, so
    // that opening it can never wait for a writer.
    // With a private target (TargetAccess::Private), a symbolic link at
    // the path is refused with ELOOP instead of being followed.
    explicit FileReadStream(const std::string& path, bool regularOnly = false, bool followLinks = true);
    // Reads from a descriptor that is open already and stays open (standard
    // input); name stands for it in errors.
    FileReadStream(int fd, std::string name);
    ~FileReadStream() override;
    FileReadStream(const FileReadStream&) = delete;
    FileReadStream& operator=(const FileReadStream&) = delete;

    void Write(const void* data, std::size_t n) override;
    std::size_t Read(void* data, std::size_t n) override;
    // Known for a regular file; unknown for a pipe or a device.
    std::optional<std::uint64_t> Remaining() const override;
    // Reads everything up to the end. A regular file is read straight into
    // a string of its size, so that its bytes are held once; anything else
    // is gathered as it comes.
    std::string ReadAll();

    // The file's size when it was opened, when known.
    std::optional<std::uint64_t> Size() const { return m_size; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_ownsFd = true;
    std::optional<std::uint64_t> m_size;
    std::uint64_t m_pos = 0;
};

// What a FileWriteStream does with a target that exists but is not a
// regular file or a folder (a named pipe, a device, a terminal).
enum class NonRegularTarget {
    Refuse, // fails with EINVAL, without opening it
    WriteInPlace, // opens it and writes to it directly
};

// Whether Commit() flushes the new file to the disk before it takes the
// target's place. A file that only lives while the program runs (and that
// readers on this system see complete once it is in place) can skip it.
enum class CommitSync {
    ToDisk,
    None,
};

// Whose file a FileWriteStream writes. A shared target is any file the
// user names: links are followed and the file keeps its owner and group
// where the process may give them (root always can). A private target is
// one of the program's own files at a name others may know: a symbolic link
// at that name is refused (ELOOP), never followed, a file of another user
// is refused (EPERM), and the file is written readable by its user alone
// (mode 0600, or the old mode without its group and other bits).
enum class TargetAccess {
    Shared,
    Private,
};

// Writes all n bytes to the open descriptor, again after an interruption
// or a partial write. 0, or the errno of the write that failed.
int WriteAllTo(int fd, const void* data, std::size_t n);

// Writes a file atomically: the bytes go to a new file in the same folder,
// unnamed where the file system allows it, which Commit() puts in place of
// the target. The target's folder is opened once, and every step (looking
// at the target, making the new file, giving it the old owner and mode,
// putting it in place) is relative to that folder, so that what is checked
// and what is written are in the same folder even if the path changes
// meanwhile. Destroyed without a successful Commit(), the stream drops the
// new file and the target keeps its old content; a process killed while
// writing leaves no new file behind where it was unnamed, and the next save
// of the target removes the named ones (".NAME.xxxxxx.new") of this user
// that are older than the process and that no save holds locked (each save
// locks its new file while it lives). A target that is
// a symbolic link is written through the link, a dangling link creating the
// file it names; an existing target's permissions are kept, its set-user-ID
// and set-group-ID bits only when the new file keeps its owner and group. An
// existing regular file that may not be written (no write permission, or no write
// bit at all, which counts for every user including root) is refused with
// EACCES and left alone. A file with more than one hard link is refused with
// EMLINK: replacing it would split it from its other names, and writing it
// in place could leave it torn. A named pipe or a device is refused or
// written in place, as asked. Failures throw StreamError with the path
// given.
class FileWriteStream : public ByteStream
{
public:
    explicit FileWriteStream(const std::string& path, NonRegularTarget nonRegular = NonRegularTarget::Refuse,
        CommitSync sync = CommitSync::ToDisk, TargetAccess access = TargetAccess::Shared);
    ~FileWriteStream() override;
    FileWriteStream(const FileWriteStream&) = delete;
    FileWriteStream& operator=(const FileWriteStream&) = delete;

    void Write(const void* data, std::size_t n) override;
    // Reading always fails (EBADF).
    std::size_t Read(void* data, std::size_t n) override;
    std::optional<std::uint64_t> Remaining() const override { return 0; }

    // Flushes the bytes to the disk (unless told not to) and puts the new
    // file in place of the target, then flushes the folder, so that the new
    // name survives a power cut (for a target written in place: flushes and
    // closes it). When only that last flush fails, the new file is in place
    // but the failure is still thrown: the save may not last.
    void Commit();
    const std::string& Path() const { return m_path; }
    // The new file's descriptor until Commit() (-1 after it), for asking
    // the system which file it is.
    int Descriptor() const { return m_fd; }

private:
    // Opens a pipe or a device: by its path, or by its name in m_dirFd.
    void OpenInPlace(bool inFolder);
    void OpenTemporary(const struct stat* existing);
    [[noreturn]] void Fail(int err);
    void Discard() noexcept;

    std::string m_path;
    std::string m_target; // the name in m_dirFd of the file that is finally written
    std::string m_tempName; // the new file's name in the folder, once it has one
    int m_dirFd = -1; // the target's folder
    int m_fd = -1;
    bool m_unnamed = false; // the new file has no name yet
    bool m_inPlace = false;
    bool m_committed = false;
    CommitSync m_sync = CommitSync::ToDisk;
    TargetAccess m_access = TargetAccess::Shared;
};
