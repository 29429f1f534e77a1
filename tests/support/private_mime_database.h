#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// A MIME database of the test's own, so that what the machine has installed
// changes nothing: the standard types of shared-mime-info and those of the
// package files given, built with update-mime-database. The process keeps
// it once it has asked for a type, so it is made before anything does.
class PrivateMimeDatabase
{
public:
    explicit PrivateMimeDatabase(const QStringList& packages = {})
    {
        const QString share = m_dir.filePath(QStringLiteral("share"));
        const QString mime = share + QStringLiteral("/mime");
        m_ready = m_dir.isValid() && QDir().mkpath(mime + QStringLiteral("/packages"))
            && QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
        QStringList all = packages;
        all.prepend(QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, QStringLiteral("mime/packages/freedesktop.org.xml")));
        for (const QString& package : all)
            m_ready
                = m_ready && QFile::copy(package, mime + QStringLiteral("/packages/") + QFileInfo(package).fileName());
        if (m_ready)
            m_ready = QProcess::execute(QStringLiteral("update-mime-database"), {mime}) == 0;
        qputenv("XDG_DATA_DIRS", QFile::encodeName(share));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
    }
    bool IsReady() const { return m_ready; }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};
