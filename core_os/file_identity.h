#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What tells one version of a file from another: which file it is (its
// device and inode), its size and the time it was last modified, to the
// nanosecond. Another program that writes the file in place changes its
// size or its time; one that replaces it changes the inode.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path, links followed; none when there is no
// such file.
std::optional<FileIdentity> FileIdentityOf(const std::string& path);

// The identity of the file open at the descriptor.
std::optional<FileIdentity> FileIdentityOfDescriptor(int fd);
