#include "framework/face_aliases.h"

#include <QDir>
#include <QFileInfo>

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

CFaceAliasConfig::CFaceAliasConfig() : m_file(QDir::tempPath() + QStringLiteral("/tintwr-fonts-XXXXXX.conf"))
{
    m_hadOldValue = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
    m_oldValue = qgetenv("FONTCONFIG_FILE");
    // A configuration named by the user stays the base; fontconfig reads a
    // relative name from its own configuration folder.
    QString base = QFile::decodeName(m_oldValue);
    if (!base.isEmpty() && QFileInfo(base).isRelative() && QFileInfo::exists(base))
        base = QFileInfo(base).absoluteFilePath();
    if (!m_file.open())
        return;
    const QByteArray xml = FaceAliasConfig(base);
    if (m_file.write(xml) != xml.size() || !m_file.flush())
        return;
    m_file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(m_file.fileName()));
    m_active = true;
}

CFaceAliasConfig::~CFaceAliasConfig()
{
    if (!m_active)
        return;
    if (m_hadOldValue)
        qputenv("FONTCONFIG_FILE", m_oldValue);
    else
        qunsetenv("FONTCONFIG_FILE");
}
