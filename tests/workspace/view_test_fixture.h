#pragma once

#include "core_os/settings_store.h"
#include "framework/screen_dpi.h"
#include "support/file_size_limit.h"
#include "support/scoped_env.h"
#include "support/scripted_prompts.h"
#include "support/user_input.h"
#include "workspace/my_doc.h"
#include "workspace/my_view.h"
#include "workspace/tab_page.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

// File-error messages as the user sees them, the path in place of %1.
inline constexpr char kAccessDenied[] = "%1 へのｱｸｾｽは拒否されました。";
inline constexpr char kDiskFull[] = "%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。";

// The format is read as UTF-8 and the path as bytes in the file system's encoding. With kDiskFull
// and "/t/a" the result starts with "/t/a" followed by the Japanese text.
inline QString WithPath(const char* format, const std::string& path)
{
    return QString::fromUtf8(format).replace("%1", QFile::decodeName(path.c_str()));
}

// A document with its view, the settings file, the preview file and every
// project file in a temporary folder; messages answered by scripted prompts.
class ViewTest : public ::testing::Test
{
public:
    std::string Path(const QString& name) const { return QFile::encodeName(m_dir.filePath(name)).toStdString(); }
    // The view's preview file: beside the executable, or for root (who
    // never writes there) a file of its own in the test's runtime folder.
    std::string PreviewPath() const { return m_previewPath.empty() ? Path("tintwr.tmp") : m_previewPath; }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetScreenLogPixelsYOverride(96);
        m_exePath = Path("tintwr");
        m_settings = std::make_unique<CSettingsStore>(Path("tintwr.ini"));
        ASSERT_TRUE(QDir().mkdir(m_dir.filePath("run")));
        ASSERT_TRUE(
            QFile::setPermissions(m_dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_runtimeDir.emplace("XDG_RUNTIME_DIR", Path("run"));
    }

    void TearDown() override
    {
        CloseView();
        SetScreenLogPixelsYOverride(0);
    }

    CMyView& OpenView(QSize size = QSize(500, 400))
    {
        m_doc = std::make_unique<CMyDoc>();
        m_doc->SetPrompts(&m_prompts);
        m_view = std::make_unique<CMyView>(*m_settings, m_exePath);
        m_previewPath = m_view->GetPreviewPath();
        m_view->SetPrompts(&m_prompts);
        m_doc->AddView(m_view.get());
        m_doc->SetOwnerWindow(m_view.get());
        m_doc->OnNewDocument();
        m_view->resize(size);
        m_view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        return *m_view;
    }

    void CloseView()
    {
        // After the first call both pointers are null, so a test may close the view itself and
        // TearDown's call then does nothing. The view goes before the document it is attached to.
        if (m_view)
            m_view->OnDestroy();
        m_view.reset();
        m_doc.reset();
    }

    // As the user does it: a click on the tab.
    void ClickTab(int index)
    {
        ::ClickTab(m_view->GetTabCtrl(), index);
        ASSERT_EQ(m_view->GetActiveIndex(), index);
    }

    void Type(const char* ascii) { TypeAscii(m_view->GetTextEdit().GetWidget(), ascii); }

    std::vector<CScriptedPrompts::Record> Messages() const
    {
        return m_prompts.RecordsOf(CScriptedPrompts::Kind::Message);
    }

    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_runtimeDir;
    CScriptedPrompts m_prompts;
    std::unique_ptr<CSettingsStore> m_settings;
    std::string m_exePath;
    std::string m_previewPath;
    std::unique_ptr<CMyDoc> m_doc;
    std::unique_ptr<CMyView> m_view;
};

inline bool FileExists(const std::string& path) { return QFile::exists(QFile::decodeName(path.c_str())); }

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file; FileExists
    // tells a missing one apart.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
