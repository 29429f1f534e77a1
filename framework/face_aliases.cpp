#include "framework/face_aliases.h"

#include "core_base/paths.h"
#include "core_os/file_stream.h"
#include "core_os/user_folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

const std::vector<FaceAlias>& WindowsFaceAliases()
{
    static const std::vector<FaceAlias> aliases = [] {
        const QStringList sans = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")};
        const QStringList sansMono = {QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")};
        const QStringList serif = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")};
        std::vector<FaceAlias> out;
        auto add = [&out](const char* face, const QStringList& families) {
            out.push_back({QString::fromUtf8(face), families});
        };
        add("ＭＳ Ｐゴシック", sans);
        add("MS PGothic", sans);
        add("ＭＳ ＵＩ Gothic", sans);
        add("MS UI Gothic", sans);
        add("ＭＳ ゴシック", sansMono);
        add("MS Gothic", sansMono);
        add("ＭＳ Ｐ明朝", serif);
        add("MS PMincho", serif);
        add("ＭＳ 明朝", serif);
        add("MS Mincho", serif);
        add("FixedSys", sansMono);
        return out;
    }();
    return aliases;
}

namespace {

QByteArray XmlEscaped(const QString& s) { return s.toHtmlEscaped().toUtf8(); }

} // namespace

QByteArray FaceAliasConfig(const QString& baseConfig)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n"
                     "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                     "<fontconfig>\n";
    // The configuration that applies without this file comes first, so its
    // rules and fonts stay as they are.
    xml += "  <include ignore_missing=\"yes\">"
        + XmlEscaped(baseConfig.isEmpty() ? QStringLiteral("fonts.conf") : baseConfig) + "</include>\n";
    for (const FaceAlias& a : WindowsFaceAliases()) {
        // A strong binding: the browser engine takes only a face that was
        // asked for or strongly bound to it, never a weak fallback.
        xml += "  <match target=\"pattern\">\n"
               "    <test name=\"family\" qual=\"any\"><string>"
            + XmlEscaped(a.face)
            + "</string></test>\n"
              "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\">";
        for (const QString& f : a.families)
            xml += "<string>" + XmlEscaped(f) + "</string>";
        xml += "</edit>\n  </match>\n";
    }
    xml += "</fontconfig>\n";
    return xml;
}

namespace {

// Removes the user's files of the temporary form ("tintwr-fonts-" and six
// characters, ".conf") in the temporary folder, which copies that were
// killed left behind; a copy that has the shared file needs none of them.
void RemoveStaleTemporaryFiles(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("tintwr-fonts-??????.conf")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

} // namespace

QString FaceAliasEnvironment::SharedFolder()
{
    const std::string runtime = UserRuntimeDir();
    if (IsPrivateFolder(runtime))
        return QFile::decodeName(QByteArray::fromStdString(runtime));
    const std::string folder = PathAppend(TempFolderRoot(), "tintwr-fonts-" + std::to_string(::geteuid()));
    ::mkdir(folder.c_str(), 0700);
    // Someone else may have made it first, or put a link there.
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 077) != 0)
        return {};
    return QFile::decodeName(QByteArray::fromStdString(folder));
}

FaceAliasEnvironment::FaceAliasEnvironment()
{
    m_hadOldValue = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
    m_oldValue = qgetenv("FONTCONFIG_FILE");
    // A configuration named by the user stays the base; fontconfig reads a
    // relative name from its own configuration folder.
    QString base = QFile::decodeName(m_oldValue);
    if (!base.isEmpty() && QFileInfo(base).isRelative() && QFileInfo::exists(base))
        base = QFileInfo(base).absoluteFilePath();
    const QByteArray xml = FaceAliasConfig(base);
    if (WriteShared(xml))
        RemoveStaleTemporaryFiles(QDir::tempPath());
    else if (!WriteTemporary(xml))
        return;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(m_fileName));
    m_active = true;
}

bool FaceAliasEnvironment::WriteShared(const QByteArray& xml)
{
    const QString folder = SharedFolder();
    if (folder.isEmpty())
        return false;
    // Named after its content: copies with different base configurations
    // do not rewrite each other's file, and copies with the same one share it.
    const QString hash
        = QString::fromLatin1(QCryptographicHash::hash(xml, QCryptographicHash::Sha256).toHex().left(16));
    const QString path = folder + QStringLiteral("/tintwr-fonts-") + hash + QStringLiteral(".conf");
    try {
        // Replaced whole, so that a copy starting meanwhile never reads half of it.
        FileWriteStream out(
            QFile::encodeName(path).toStdString(), NonRegularTarget::Refuse, CommitSync::None, TargetAccess::Private);
        out.Write(xml.constData(), std::size_t(xml.size()));
        out.Commit();
    } catch (const StreamError&) {
        return false;
    }
    m_fileName = path;
    return true;
}

bool FaceAliasEnvironment::WriteTemporary(const QByteArray& xml)
{
    m_temp.setFileTemplate(QDir::tempPath() + QStringLiteral("/tintwr-fonts-XXXXXX.conf"));
    if (!m_temp.open() || m_temp.write(xml) != xml.size() || !m_temp.flush())
        return false;
    m_temp.close();
    m_fileName = m_temp.fileName();
    return true;
}

FaceAliasEnvironment::~FaceAliasEnvironment()
{
    if (!m_active)
        return;
    if (m_hadOldValue)
        qputenv("FONTCONFIG_FILE", m_oldValue);
    else
        qunsetenv("FONTCONFIG_FILE");
}
