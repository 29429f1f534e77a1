#include "framework/doc_template.h"

#include "framework/document.h"
#include "framework/frame_owner.h"
#include "framework/frame_wnd.h"
#include "framework/framework_strings.h"
#include "framework/view.h"

#include <QWidget>

CSingleDocTemplate::CSingleDocTemplate(
    FrameResources frameResources, const QString& docString, DocumentFactory doc, FrameFactory frame, ViewFactory view)
    : m_frameResources(std::move(frameResources)),
      m_docString(docString),
      m_makeDocument(std::move(doc)),
      m_makeFrame(std::move(frame)),
      m_makeView(std::move(view))
{ }

CSingleDocTemplate::~CSingleDocTemplate()
{
    // Cuts the frame's signals first, so that deleting it does not call back into a template that
    // is being destroyed. The document goes after the frame, which leaves it in place while the
    // frame and its view are torn down.
    if (m_frame)
        disconnect(m_frame, nullptr, this, nullptr);
    delete m_frame.data();
    m_doc.reset();
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc) const
{
    QString title = m_docString.Get(CDocString::docName);
    if (title.isEmpty())
        title = QString::fromUtf8(framework_strings::kUntitled);
    doc->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const QString& path, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    CDocument* doc = m_doc.get();
    bool created = false;
    if (doc) {
        if (!doc->SaveModified()) {
            if (cancelled)
                *cancelled = true;
            return nullptr;
        }
    } else {
        m_doc.reset(m_makeDocument ? m_makeDocument() : nullptr);
        doc = m_doc.get();
        if (!doc || !CreateNewFrame(doc)) {
            m_doc.reset();
            if (m_owner)
                m_owner->MessageBox(QString::fromUtf8(framework_strings::kFailedToCreateDoc), MsgIcon::Exclamation);
            return nullptr;
        }
        created = true;
    }
    CFrameWnd* frame = m_frame;

    if (path.isEmpty()) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            if (created)
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        // A failed load reports itself and leaves the document either as it
        // was (the file was never read or is of another kind) or reset as a
        // new one.
        if (!doc->OnOpenDocument(path)) {
            if (cancelled)
                *cancelled = doc->IsLoadCancelled();
            if (!created)
                return nullptr;
            // A frame made for a load that was cancelled, or that found a file
            // of another kind, stays with a new document in it, as a load
            // into the frame already there leaves it; on any other failure it
            // goes again.
            if (!(doc->IsLoadCancelled() || doc->IsLoadRejected()) || !StartAfresh(doc)) {
                frame->DestroyWindow();
                return nullptr;
            }
            ShowNewFrame(frame);
            return nullptr;
        }
    }

    if (created)
        ShowNewFrame(frame);
    return doc;
}

bool CSingleDocTemplate::StartAfresh(CDocument* doc)
{
    SetDefaultTitle(doc);
    doc->ClearPathName();
    return doc->OnNewDocument();
}

void CSingleDocTemplate::ShowNewFrame(CFrameWnd* frame)
{
    if (!m_owner)
        return;
    frame->ActivateFrame(m_owner->GetShowCommand());
    m_owner->SetShowCommand(-1);
}

CFrameWnd* CSingleDocTemplate::CreateNewFrame(CDocument* doc)
{
    CFrameWnd* frame = m_makeFrame ? m_makeFrame() : nullptr;
    if (!frame)
        return nullptr;
    if (!frame->LoadFrame(m_frameResources, m_owner)) {
        delete frame;
        return nullptr;
    }
    QWidget* widget = m_makeView ? m_makeView(frame) : nullptr;
    CView* view = dynamic_cast<CView*>(widget);
    if (!view) {
        delete widget;
        delete frame;
        return nullptr;
    }
    CPrompts* prompts = m_owner ? m_owner->GetPrompts() : nullptr;
    view->SetPrompts(prompts);
    doc->SetPrompts(prompts);
    doc->SetAppName(m_owner ? m_owner->GetAppName() : QString());
    doc->SetDocString(m_docString);
    if (m_owner)
        doc->SetRecentFileList(&m_owner->GetRecentFileList());
    doc->SetOwnerWindow(frame);
    doc->AddView(view);
    frame->SetActiveView(view, widget);
    widget->setFocus();

    connect(doc, &CDocument::titleChanged, frame, &CFrameWnd::OnUpdateFrameTitle);
    if (CFrameOwner* owner = m_owner)
        connect(doc, &CDocument::addToRecentFileList, this,
            [owner](const QString& path) { owner->AddToRecentFileList(path); });
    connect(frame, &CFrameWnd::windowDestroyed, this, &CSingleDocTemplate::OnFrameDestroyed);
    if (CFrameOwner* owner = m_owner)
        connect(frame, &CFrameWnd::windowDestroyed, this, [owner] { owner->OnMainWindowDestroyed(); });
    frame->OnUpdateFrameTitle();
    m_frame = frame;
    return frame;
}

void CSingleDocTemplate::CloseAllDocuments()
{
    if (m_frame)
        m_frame->DestroyWindow();
    // Releases a document that has no frame to do it; when OnFrameDestroyed has already done so,
    // this has no effect.
    m_doc.reset();
}

void CSingleDocTemplate::OnFrameDestroyed(CFrameWnd* frame)
{
    if (frame != m_frame)
        return;
    m_frame = nullptr;
    m_doc.reset();
}
