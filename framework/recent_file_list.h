#pragma once

#include <QString>
#include <QStringList>

#include <string>

class CSettingsStore;

// The recently used files, most recent first. Paths are full paths; two
// paths are the same file when they are equal (the caller resolves them).
class CRecentFileList
{
public:
    explicit CRecentFileList(int size = 5);

    int GetSize() const { return int(m_names.size()); }
    // Empty for an empty entry.
    const QString& operator[](int index) const { return m_names[index]; }
    // Entries up to the first empty one.
    int GetCount() const;

    // Puts path at the top: moved there when present, otherwise the others
    // move down and the last one drops off.
    void Add(const QString& path);
    void Remove(int index);

    // The entries under section, keyed by entryFormat with "%d" the
    // entry's number from 1 (the most recent). A missing or empty key is an
    // empty entry; writing deletes the section, then writes the non-empty
    // entries.
    void ReadList(const CSettingsStore& store, const std::string& section, const std::string& entryFormat);
    void WriteList(const CSettingsStore& store, const std::string& section, const std::string& entryFormat) const;

    // The entry as a menu shows it: the file name alone when the file lies
    // in curDir, otherwise the full path shortened to maxLen characters.
    QString GetDisplayName(int index, const QString& curDir, int maxLen = 30) const;
    // "&<n> " and the display name with each "&" doubled.
    QString MenuCaption(int index, const QString& curDir) const;
    // The folder of the most recent file while it exists, else empty.
    QString LastFolder() const;

private:
    QStringList m_names;
};

// The path shortened to at most maxLen characters, keeping its file name:
// "/.../" and as many of the last folders as fit. A file name longer than
// maxLen on its own is returned whole.
QString AbbreviatePath(const QString& path, int maxLen);
