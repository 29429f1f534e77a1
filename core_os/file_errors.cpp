/*
 * Sorts errno values into a small set of causes and words each cause as a Japanese message about a
 * path. The exception carries the cause and file name, from which FileErrorMessage can build the
 * text.
 */
#include "core_os/file_errors.h"

#include <cerrno>

// Several errno values share a cause, so the original number cannot be recovered from the result;
// unlisted ones become genericException.
FileErrorCause FileErrorCauseOf(int errorNumber)
{
    using enum FileErrorCause;
    switch (errorNumber) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EMLINK: return hardLinked;
    case ESPIPE: return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case EAGAIN:
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
#ifdef EDQUOT // (not in every C library)
    case EDQUOT:
#endif
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

// what() is the same fixed text for every cause; the details are in the two members.
CArchiveException::CArchiveException(Cause cause, std::string fileName)
    : std::runtime_error("archive error"), m_cause(cause), m_fileName(std::move(fileName))
{ }

namespace {

// Each format holds one %1 for the path. The switch has no default, so that compilers which check
// enum switches can point out a cause added without a message.
const char* FileErrorFormat(FileErrorCause cause)
{
    switch (cause) {
    case FileErrorCause::fileNotFound: return "%1 が見つかりませんでした。";
    case FileErrorCause::badPath: return "%1 には無効なﾊﾟｽが含まれています。";
    case FileErrorCause::tooManyOpenFiles: return "開いているﾌｧｲﾙが多すぎるため、%1 を開けませんでした。";
    case FileErrorCause::accessDenied: return "%1 へのｱｸｾｽは拒否されました。";
    case FileErrorCause::invalidFile: return "%1 へ無効なﾌｧｲﾙ ﾊﾝﾄﾞﾙが関連付けられていました。";
    case FileErrorCause::removeCurrentDir: return "現在のﾃﾞｨﾚｸﾄﾘ %1 は削除できませんでした。";
    case FileErrorCause::directoryFull: return "%1 を作成できませんでした。そのﾃﾞｨﾚｸﾄﾘはいっぱいです。";
    case FileErrorCause::badSeek: return "%1 のｼｰｸに失敗しました。";
    case FileErrorCause::hardIO: return "%1 へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。";
    case FileErrorCause::sharingViolation: return "%1 へのｱｸｾｽ中に共有違反が発生しました。";
    case FileErrorCause::lockViolation: return "%1 へのｱｸｾｽ中にﾛｯｸ違反が発生しました。";
    case FileErrorCause::diskFull: return "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。";
    case FileErrorCause::endOfFile: return "%1 の末尾以降にｱｸｾｽしようとしました。";
    case FileErrorCause::hardLinked:
        return "%1 には別の名前 (ﾊｰﾄﾞ ﾘﾝｸ) もあるため、上書きしませんでした。別の名前で保存してください。";
    case FileErrorCause::none:
    // These two share the unknown-error text after the switch.
    case FileErrorCause::genericException: break;
    }
    return "%1 へのｱｸｾｽ中に不明なｴﾗｰが発生しました。";
}

} // namespace

std::string FileErrorMessage(FileErrorCause cause, std::string_view path)
{
    std::string_view format = FileErrorFormat(cause);
    std::string out;
    // The place is found before the path goes in, so a path that itself contains "%1" is copied
    // unchanged: "a%1" stays "a%1" in the message.
    std::size_t at = format.find("%1");
    out.append(format.substr(0, at));
    if (at != std::string_view::npos) {
        out.append(path);
        out.append(format.substr(at + 2));
    }
    return out;
}
