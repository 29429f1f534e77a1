#include "framework/recent_file_list.h"

#include "core_os/profile_entries.h"
#include "framework/framework_strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CRecentFileList::CRecentFileList(int size)
{
    for (int i = 0; i < size; ++i)
        m_names.append(QString());
}

QString CRecentFileList::LastFolder() const
{
    if (m_names.isEmpty() || m_names[0].isEmpty())
        return {};
    const QString folder = QFileInfo(m_names[0]).absolutePath();
    return QFileInfo(folder).isDir() ? folder : QString();
}

int CRecentFileList::GetCount() const
{
    int n = 0;
    while (n < m_names.size() && !m_names[n].isEmpty())
        ++n;
    return n;
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty() || m_names.isEmpty())
        return;
    qsizetype at = m_names.indexOf(path);
    // A new path uses up the last slot: A, B, C with D added becomes D, A, B, whereas adding C
    // again gives C, A, B.
    if (at < 0)
        at = m_names.size() - 1;
    m_names.removeAt(at);
    m_names.prepend(path);
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_names.size())
        return;
    m_names.removeAt(index);
    // The free slot goes to the end, so the entries behind the removed one move up.
    m_names.append(QString());
}

void CRecentFileList::ReadList(const CSettingsStore& store, const std::string& section, const std::string& entryFormat)
{
    const std::vector<std::string> entries = ReadNumberedEntries(store, section, entryFormat, int(m_names.size()));
    for (int i = 0; i < m_names.size(); ++i)
        m_names[i] = QFile::decodeName(QByteArray::fromStdString(entries[std::size_t(i)]));
}

void CRecentFileList::WriteList(
    const CSettingsStore& store, const std::string& section, const std::string& entryFormat) const
{
    std::vector<std::string> entries;
    for (const QString& name : m_names)
        entries.push_back(QFile::encodeName(name).toStdString());
    WriteNumberedEntries(store, section, entryFormat, entries);
}

QString CRecentFileList::GetDisplayName(int index, const QString& curDir, int maxLen) const
{
    // The index is not checked here; it must be from 0 to GetSize() - 1.
    const QString& path = m_names[index];
    const QFileInfo fi(path);
    if (!curDir.isEmpty() && QDir::cleanPath(fi.absolutePath()) == QDir::cleanPath(curDir))
        return fi.fileName();
    return AbbreviatePath(path, maxLen);
}

QString CRecentFileList::MenuCaption(int index, const QString& curDir) const
{
    QString name = GetDisplayName(index, curDir);
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QString::fromUtf8(framework_strings::kRecentFileFormat)
               .replace(QLatin1String("%d"), QString::number(index + 1))
        + name;
}

QString AbbreviatePath(const QString& path, int maxLen)
{
    if (path.size() <= maxLen)
        return path;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return path;
    const QString lead = QStringLiteral("/...");
    QString tail = QLatin1Char('/') + parts.last();
    if (lead.size() + tail.size() > maxLen)
        return parts.last();
    // Folders are added from the last one backwards while they fit. With maxLen 16,
    // "/home/a/docs/x.txt" takes "docs" (4 + 11 = 15) but not "a" (17), giving "/.../docs/x.txt".
    for (qsizetype i = parts.size() - 2; i >= 0; --i) {
        const QString longer = QLatin1Char('/') + parts[i] + tail;
        if (lead.size() + longer.size() > maxLen)
            break;
        tail = longer;
    }
    return lead + tail;
}
