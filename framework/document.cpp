/*
 * Keeps a document's path, title and modified flag, and links it with its views. AddView and
 * RemoveView change both sides of that link together, so a view is listed by at most one document.
 */
#include "framework/document.h"

#include "framework/standard_ids.h"
#include "framework/view.h"

#include <QFileInfo>

#include <algorithm>

CDocument::CDocument(QObject* parent) : QObject(parent)
{
    m_commands.OnCommand(ID_FILE_SAVE, [this](UINT) { OnFileSave(); });
    m_commands.OnCommand(ID_FILE_SAVE_AS, [this](UINT) { OnFileSaveAs(); });
}

CDocument::~CDocument()
{
    // A view may outlive the document, so its pointer back is cleared here.
    for (CView* v : m_views)
        v->m_document = nullptr;
}

bool CDocument::IsModified() { return m_modified; }

void CDocument::SetModifiedFlag(bool modified) { m_modified = modified; }

void CDocument::SetPathName(const QString& path, bool addToMru)
{
    m_pathName = path;
    SetTitle(QFileInfo(path).fileName());
    if (addToMru)
        Q_EMIT addToRecentFileList(path);
}

void CDocument::SetTitle(const QString& title)
{
    if (m_title == title)
        return;
    // Stored before the signal, so a slot that calls GetTitle gets the new title.
    m_title = title;
    Q_EMIT titleChanged(title);
}

void CDocument::AddView(CView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    // A view that moves here must first leave the other document's list.
    if (view->m_document && view->m_document != this)
        view->m_document->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_document = nullptr;
}
