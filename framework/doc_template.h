#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class CDocument;
class CFrameWnd;
class CWinApp;
class QWidget;

// The single-document template: one document, one frame, one view. It makes
// them with its factories, keeps the document while the frame lives and
// reuses both for every New and Open.
class CSingleDocTemplate : public QObject
{
    Q_OBJECT
public:
    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CFrameWnd*()>;
    // The view is a QWidget that is also a CView, made with the frame as parent.
    using ViewFactory = std::function<QWidget*(QWidget* parent)>;

    CSingleDocTemplate(unsigned resourceId, DocumentFactory doc, FrameFactory frame, ViewFactory view);
    ~CSingleDocTemplate() override;

    void SetApp(CWinApp* app) { m_app = app; }
    CDocument* GetDocument() const { return m_doc.get(); }
    CFrameWnd* GetFrame() const { return m_frame; }

    // An empty path makes a new document. The current document is offered
    // for saving first. Null when the user cancelled (cancelled is set), the
    // objects could not be made ("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。") or the
    // load failed; a frame made for a failed open is destroyed again.
    CDocument* OpenDocumentFile(const QString& path, bool* cancelled = nullptr);
    void SetDefaultTitle(CDocument* doc) const;
    // Destroys the frame (which writes its settings and the view's) and the
    // document.
    void CloseAllDocuments();

private:
    CFrameWnd* CreateNewFrame(CDocument* doc);
    void OnFrameDestroyed(CFrameWnd* frame);

    unsigned m_resourceId;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    CWinApp* m_app = nullptr;
    std::unique_ptr<CDocument> m_doc;
    QPointer<CFrameWnd> m_frame;
};
