#pragma once

#include "framework/cmd_target.h"

class CDocument;
class CPrompts;
class QWidget;

// What makes a widget a document view: it knows its document and the
// prompts through which it asks the user. Mixed into a QWidget subclass.
class CView : public CCmdTarget
{
public:
    CView() = default;
    ~CView() override;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    CDocument* GetDocument() const { return m_document; }
    CPrompts* GetPrompts() const { return m_prompts; }
    void SetPrompts(CPrompts* prompts) { m_prompts = prompts; }

private:
    friend class CDocument;
    CDocument* m_document = nullptr;
    CPrompts* m_prompts = nullptr;
};

// The nearest view among w and its ancestors, or null.
CView* FindOwningView(QWidget* w);
