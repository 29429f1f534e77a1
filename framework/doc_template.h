#pragma once

#include "framework/doc_string.h"
#include "framework/frame_resources.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CDocument;
class CFrameOwner;
class CFrameWnd;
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

    CSingleDocTemplate(FrameResources frameResources, const QString& docString, DocumentFactory doc, FrameFactory frame,
        ViewFactory view);
    ~CSingleDocTemplate() override;

    // The application that owns the template and its frame.
    void SetOwner(CFrameOwner* owner) { m_owner = owner; }
    const CDocString& GetDocString() const { return m_docString; }
    CDocument* GetDocument() const { return m_doc.get(); }
    CFrameWnd* GetFrame() const { return m_frame; }

    // An empty path makes a new document. The current document is offered
    // for saving first. Null when the user cancelled the save prompt or the
    // load (cancelled is set), the objects could not be made
    // ("空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。") or the load failed. A frame made
    // for the open stays, with a new document, when the load was cancelled
    // or the file was of another kind; after any other failure it is
    // destroyed again.
    CDocument* OpenDocumentFile(const QString& path, bool* cancelled = nullptr);
    void SetDefaultTitle(CDocument* doc) const;
    // Destroys the frame (which writes its settings and the view's) and the
    // document.
    void CloseAllDocuments();

private:
    CFrameWnd* CreateNewFrame(CDocument* doc);
    // The document as New leaves it: untitled, empty, not modified.
    bool StartAfresh(CDocument* doc);
    // The first showing of a frame made for a document.
    void ShowNewFrame(CFrameWnd* frame);
    void OnFrameDestroyed(CFrameWnd* frame);

    FrameResources m_frameResources;
    CDocString m_docString;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    CFrameOwner* m_owner = nullptr;
    std::unique_ptr<CDocument> m_doc;
    QPointer<CFrameWnd> m_frame;
};
