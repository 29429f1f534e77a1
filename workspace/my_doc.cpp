#include "workspace/my_doc.h"

#include "resources/strings.h"
#include "workspace/my_view.h"

// The program's name and document string stand until a template sets its
// own, so that a document made on its own reports as the program does.
CMyDoc::CMyDoc(QObject* parent) : CDocument(parent)
{
    SetAppName(QString::fromUtf8(strings::kAppTitle));
    SetDocString(CDocString(QString::fromUtf8(strings::kDocString)));
}

CMyView* CMyDoc::GetMyView() const { return dynamic_cast<CMyView*>(GetFirstView()); }

void CMyDoc::Serialize(CArchive& ar)
{
    if (CMyView* view = GetMyView())
        view->Serialize(ar);
}

bool CMyDoc::IsModified() { return CDocument::IsModified(); }

void CMyDoc::SetModifiedFlag(bool modified) { CDocument::SetModifiedFlag(modified); }

bool CMyDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    if (CMyView* view = GetMyView())
        view->ResetForNewDocument();
    return true;
}
