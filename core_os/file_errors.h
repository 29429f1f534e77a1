#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Why a file operation failed: what the document's messages are chosen by.
enum class FileErrorCause {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
    // A file with other hard links, which a save by replacement would
    // split from them.
    hardLinked,
};

// The cause of a system call's errno; genericException for one that no
// cause describes.
FileErrorCause FileErrorCauseOf(int errorNumber);

// A failure of an archive's reading or writing that is not one of the file
// system: the data ended, for instance.
class CArchiveException : public std::runtime_error
{
public:
    enum Cause {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(Cause cause, std::string fileName = {});

    Cause m_cause;
    std::string m_fileName;
};

// The message for a file error of that cause, with the file's full path in
// place of %1 (UTF-8, as the path is).
std::string FileErrorMessage(FileErrorCause cause, std::string_view path);

// The document's own failure messages.
inline constexpr char kMsgInvalidFormat[] = "予期しないﾌｧｲﾙ形式です。";
inline constexpr char kMsgFailedToOpenDoc[] = "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。";
inline constexpr char kMsgFailedToSaveDoc[] = "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。";
