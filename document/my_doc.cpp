/*
 * A document that leaves its content to its first view: serializing and resetting are passed to
 * that view, and skipped when it is absent or not a CMyView.
 */
#include "document/my_doc.h"

#include "workspace/my_view.h"

CMyDoc::CMyDoc(QObject* parent) : CDocument(parent) {}

CMyView* CMyDoc::GetMyView() const
{
    return dynamic_cast<CMyView*>(GetFirstView());
}

void CMyDoc::Serialize(CArchive& ar)
{
    if (CMyView* view = GetMyView())
        view->Serialize(ar);
}

bool CMyDoc::IsModified()
{
    return CDocument::IsModified();
}

void CMyDoc::SetModifiedFlag(bool modified)
{
    CDocument::SetModifiedFlag(modified);
}

bool CMyDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    // The view is reset only after the base class has agreed to the new document.
    if (CMyView* view = GetMyView())
        view->ResetForNewDocument();
    return true;
}
