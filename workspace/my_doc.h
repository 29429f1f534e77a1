#pragma once

#include "framework/document.h"

class CMyView;

// The project document. It holds no data: the project lives in its view,
// which every load and save is handed to.
class CMyDoc : public CDocument
{
    Q_OBJECT
public:
    explicit CMyDoc(QObject* parent = nullptr);

    void Serialize(CArchive& ar) override;
    bool IsModified() override;
    void SetModifiedFlag(bool modified = true) override;
    // The framework's step (path emptied, modified cleared), then the view
    // back to the edit tab with an empty text.
    bool OnNewDocument() override;

    CMyView* GetMyView() const;
};
