#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <vector>

// Windows' Japanese faces and its bitmap fixed-width face exist nowhere
// else. Each stands for installed families of its kind: a Gothic for a
// Japanese sans, a Mincho for a Japanese serif, FixedSys for a monospace;
// the proportional faces for proportional families, the fixed-width ones
// for fixed-width families.
struct FaceAlias
{
    QString face; // as a LOGFONT or a page names it
    QStringList families; // installed families in order of preference
};
const std::vector<FaceAlias>& WindowsFaceAliases();

// The fontconfig configuration that makes every lookup of the process and of
// the processes it starts (the browser engine's) resolve the faces above to
// their families, as strong aliases, after the configuration that would
// apply otherwise (baseConfig: a file name, empty for the system's).
QByteArray FaceAliasConfig(const QString& baseConfig);

// Writes that configuration to a file and points FONTCONFIG_FILE at it for
// as long as the object lives. Made before the application object, so the
// toolkit's fonts and the browser engine's processes start with it. The
// file is one per user and configuration, in $XDG_RUNTIME_DIR or else in a
// folder of the user's alone under the temporary folder, and is rewritten
// by every copy that starts: a copy that is killed leaves nothing that the
// next one does not reuse. Files of the user's left there by earlier
// copies under other names are removed. Only where neither place can be
// had, a temporary file of this process's own is used.
class FaceAliasEnvironment
{
public:
    FaceAliasEnvironment();
    ~FaceAliasEnvironment();
    FaceAliasEnvironment(const FaceAliasEnvironment&) = delete;
    FaceAliasEnvironment& operator=(const FaceAliasEnvironment&) = delete;

    bool IsActive() const { return m_active; }
    QString FileName() const { return m_fileName; }

    // The folder the file goes to: $XDG_RUNTIME_DIR when it is the user's
    // alone, else "tintwr-fonts-<uid>" under the temporary folder, made for the
    // user alone; empty when neither is safe to use.
    static QString SharedFolder();

private:
    bool WriteShared(const QByteArray& xml);
    bool WriteTemporary(const QByteArray& xml);

    QTemporaryFile m_temp;
    QString m_fileName;
    QByteArray m_oldValue;
    bool m_hadOldValue = false;
    bool m_active = false;
};
