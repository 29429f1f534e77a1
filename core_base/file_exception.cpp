#include "core_base/file_exception.h"

#include <cerrno>

CFileException::CFileException(Cause cause, int osError, std::string fileName)
    : std::runtime_error("file error"), m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
{ }

CFileException::Cause CFileException::ErrnoToCause(int errorNumber)
{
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
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

CArchiveException::CArchiveException(Cause cause, std::string fileName)
    : std::runtime_error("archive error"), m_cause(cause), m_strFileName(std::move(fileName))
{ }

namespace {

const char* FileErrorFormat(CFileException::Cause cause)
{
    switch (cause) {
    case CFileException::fileNotFound: return "%1 が見つかりませんでした。";
    case CFileException::badPath: return "%1 には無効なﾊﾟｽが含まれています。";
    case CFileException::tooManyOpenFiles: return "開いているﾌｧｲﾙが多すぎるため、%1 を開けませんでした。";
    case CFileException::accessDenied: return "%1 へのｱｸｾｽは拒否されました。";
    case CFileException::invalidFile: return "%1 へ無効なﾌｧｲﾙ ﾊﾝﾄﾞﾙが関連付けられていました。";
    case CFileException::removeCurrentDir: return "現在のﾃﾞｨﾚｸﾄﾘ %1 は削除できませんでした。";
    case CFileException::directoryFull: return "%1 を作成できませんでした。そのﾃﾞｨﾚｸﾄﾘはいっぱいです。";
    case CFileException::badSeek: return "%1 のｼｰｸに失敗しました。";
    case CFileException::hardIO: return "%1 へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。";
    case CFileException::sharingViolation: return "%1 へのｱｸｾｽ中に共有違反が発生しました。";
    case CFileException::lockViolation: return "%1 へのｱｸｾｽ中にﾛｯｸ違反が発生しました。";
    case CFileException::diskFull: return "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。";
    case CFileException::endOfFile: return "%1 の末尾以降にｱｸｾｽしようとしました。";
    case CFileException::hardLinked:
        return "%1 には別の名前 (ﾊｰﾄﾞ ﾘﾝｸ) もあるため、上書きしませんでした。別の名前で保存してください。";
    case CFileException::none:
    case CFileException::genericException: break;
    }
    return "%1 へのｱｸｾｽ中に不明なｴﾗｰが発生しました。";
}

} // namespace

std::string FileErrorMessage(CFileException::Cause cause, std::string_view path)
{
    std::string_view format = FileErrorFormat(cause);
    std::string out;
    // Without a %1 the search gives npos, the next line copies the whole format and the path is
    // left out.
    std::size_t at = format.find("%1");
    out.append(format.substr(0, at));
    if (at != std::string_view::npos) {
        // The path goes in after the search and is not searched itself, so a file name containing
        // %1 comes out unchanged.
        out.append(path);
        out.append(format.substr(at + 2));
    }
    return out;
}
