/*
 * Detaches a view from its document on destruction, and finds the view around a widget by walking
 * up its parents.
 */
#include "framework/view.h"

#include "framework/document.h"

#include <QWidget>

CView::~CView()
{
    if (m_document)
        m_document->RemoveView(this);
}

CView* FindOwningView(QWidget* w)
{
    // The cast goes sideways, from the widget to the CView mixed into the same object.
    for (; w; w = w->parentWidget())
        if (auto* v = dynamic_cast<CView*>(w))
            return v;
    return nullptr;
}
