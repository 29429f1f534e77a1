#pragma once

#include <QString>

// A document template's string: window title, document name, new-file
// name, filter name, filter extension, file type identifier and file type
// name, one per line.
class CDocString
{
public:
    enum Index {
        windowTitle = 0,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    CDocString() = default;
    explicit CDocString(QString text) : m_text(std::move(text)) { }

    // One field; empty when the string has none.
    QString Get(Index index) const { return m_text.section(QLatin1Char('\n'), index, index); }

private:
    QString m_text;
};
