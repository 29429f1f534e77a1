#pragma once

#include "core_base/win_types.h"
#include "core_desktop/preview_location.h"
#include "framework/command_map.h"
#include "framework/edit.h"
#include "framework/font.h"
#include "framework/prompts.h"
#include "workspace/color_box.h"
#include "workspace/html_ctrl.h"
#include "workspace/preview_writer.h"
#include "workspace/source_edit.h"
#include "workspace/tab_view.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
class NoticeLabel;
class CSettingsStore;

// The one view of the program: three tabs (edit, preview, source) whose
// controls it owns, the four corner colour boxes, the fonts, the preview's
// background colour and the temporary preview file. The project document
// hands every load and save to it.
class CMyView : public CTabView
{
    Q_OBJECT
public:
    // Builds the three pages and reads the fonts and colours from settings.
    // exePath gives the temporary preview file: its ".tmp" sibling, or a
    // file of this copy's own where that one cannot be used.
    CMyView(CSettingsStore& settings, const std::string& exePath, QWidget* parent = nullptr);
    // Runs OnDestroy() when the owner has not.
    ~CMyView() override;

    // The window's destruction while the view is still whole: the settings
    // written, the preview file deleted, the pages destroyed. Runs once.
    void OnDestroy();

    void Serialize(CArchive& ar);
    void ResetForNewDocument();

    std::string GenerateTags();
    int GetMaxLineLength();
    std::string GetLineText(int line);
    void WritePreview();
    // True while a large page is being written in the background; the tabs
    // that read it wait for it.
    bool IsWritingPreview() const { return m_writer.IsWriting(); }

    // What is too large to make or show. The page (held twice while it is
    // written) is not made for tags beyond pageTags: the preview and source
    // tabs then say that the text is too large. A page beyond browserPage is
    // written and shown on the source tab, but the browser, whose memory
    // grows to some 16 times the page as it shows it and to some 80 times
    // once the user's own selection holds all of it, is given the message
    // instead. Tags
    // beyond clipboardTags are not copied: a message says so.
    struct SizeLimits
    {
        std::size_t pageTags = std::size_t(512) << 20;
        std::size_t browserPage = std::size_t(32) << 20;
        std::size_t clipboardTags = std::size_t(1) << 30;
        // A loaded text beyond this goes into the edit in pieces of about
        // this size, with its progress shown.
        std::size_t loadPiece = CEdit::kPieceBytes;
        // The longest line the edit holds, in bytes. Laying out a line costs
        // the edit time that grows faster than its length (here some 0.1 s
        // for 32 KiB of Japanese text, 3 s for 1 MB, over 120 s for 16 MB,
        // and a crash beyond), and a line is laid out again on every key
        // typed into it; a project with a longer line is not opened, and an
        // edit that would make one is not made.
        int editLine = 32 * 1024;
    };
    void SetSizeLimits(const SizeLimits& limits);

    const CCommandMap* GetCommandMap() const override { return &m_commands; }

    CEdit& GetTextEdit() { return m_textEdit; }
    SourceEdit& GetSourceEdit() { return m_sourceEdit; }
    CHtmlCtrl& GetHtmlCtrl() { return m_htmlCtrl; }
    // In corner order: top-left, top-right, bottom-left, bottom-right.
    CColorBox& GetColorBox(int corner) { return m_colorBoxes[std::size_t(corner)]; }
    const CFont& GetEditorFont() const { return m_editorFont; }
    const CFont& GetPreviewFont() const { return m_previewFont; }
    const CFont& GetTabFont() const { return m_tabFont; }
    COLORREF GetBgColor() const { return m_bgColor; }
    void SetBgColor(COLORREF color) { m_bgColor = color; }
    // Empty when the program has no temporary preview file.
    const std::string& GetPreviewPath() const { return m_previewPath; }

    // Tab indices and page identifiers (the templates' numbers).
    static constexpr int kEditTab = 0;
    static constexpr int kPreviewTab = 1;
    static constexpr int kSourceTab = 2;
    static constexpr UINT kEditPageId = 130;
    static constexpr UINT kPreviewPageId = 131;
    static constexpr UINT kSourcePageId = 132;

protected:
    // The user's edits in the text edit mark the document modified.
    void OnControlNotify(int id, ControlNotify code) override;
    bool OnInitPage(int index, UINT id) override;
    void OnActivatePage(int index, UINT id) override;
    void OnDeactivatePage(int index, UINT id) override;
    void OnDestroyPage(int index, UINT id) override;

    void resizeEvent(QResizeEvent* event) override;

private:
    // Gives both edits the editor font and the tab stop.
    void ApplyEditorFont();
    // The font chooser started from font; on a confirmed choice font is
    // replaced by it. False when cancelled.
    bool ChooseNewFont(CFont& font);
    void OnCreate();
    void LayoutControls();
    void LoadSourceFromPreviewFile();
    // The text edit's lines as GenerateTags gathers them.
    std::vector<std::string> GetLines();
    std::array<COLORREF, 4> GetCornerColors() const;
    void OnPreviewWritten(const PreviewWriter::Outcome& outcome, bool idle);
    // A large text in pieces, with progress shown, the window held
    // meanwhile; false when the user cancelled it.
    bool SetLoadedText(std::string_view cp932);
    void ReportPreviewFailure(const PreviewWriteResult& result);
    void ShowBusy(bool busy);
    // The page in the browser once it is complete, or the message when it
    // is too large: navigated to, or reloaded when it is already shown.
    void ShowPreview(bool reload);
    void ShowMessage(const QString& text, MsgIcon icon);
    // A text too large to generate, show or copy: said, and nothing changed.
    void ShowOutOfMemory();

    // The commands of the Edit and HTML menus and copy tags, acting on the
    // active tab, with their enabling rules (my_view_commands.cpp).
    CCommandMap BuildCommandMap();
    CPrompts* Prompts() const;
    void OnFileCopyTags();
    void OnUpdateFileCopyTags(CCmdUI& ui);
    void OnEditUndo();
    void OnUpdateEditUndo(CCmdUI& ui);
    void OnEditCut();
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI& ui);
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI& ui);
    void OnEditClear();
    // Cut and Clear: the edit tab with a selection.
    void OnUpdateEditCutOrClear(CCmdUI& ui);
    void OnEditSelectAll();
    void OnUpdateEditSelectAll(CCmdUI& ui);
    void OnEditFont();
    void OnHtmlFont();
    void OnHtmlBgColor();
    // Preview font and background colour: the edit and preview tabs.
    void OnUpdateHtmlFontOrBgColor(CCmdUI& ui);
    void OnHtmlRefresh();
    void OnUpdateHtmlRefresh(CCmdUI& ui);
    // The page written again and reloaded, on the preview tab only.
    void RefreshPreview();
    bool BrowserEnables(int cmdID) const;

    CSettingsStore& m_settings;
    CEdit m_textEdit;
    // Over the text edit's viewport, a child of it.
    QPointer<NoticeLabel> m_lineNotice;
    SourceEdit m_sourceEdit;
    CHtmlCtrl m_htmlCtrl;
    std::array<CColorBox, 4> m_colorBoxes;
    std::array<COLORREF, 4> m_cornerColors{};
    COLORREF m_bgColor = 0;
    CFont m_previewFont;
    static constexpr int kBoxSize = 32;
    PreviewFileClaim m_previewClaim;
    std::string m_previewPath;
    CFont m_editorFont;
    CFont m_tabFont;
    bool m_destroyed = false;
    PreviewWriter m_writer;
    // The text's page was too large to make when the edit tab was left.
    bool m_pageTooLarge = false;
    // The lines of the page last written, indexed as it was written, for the
    // source tab; null when it has to index them itself.
    std::shared_ptr<const TextLineIndex> m_pageLines;
    SizeLimits m_limits;
    // The browser shows the message in place of the page.
    bool m_previewShowsMessage = false;
    QWidget* m_busy = nullptr;
    // Last: its handlers only keep this view's address.
    CCommandMap m_commands = BuildCommandMap();
};
