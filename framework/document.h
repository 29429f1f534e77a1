#pragma once

#include "framework/cmd_target.h"

#include <QObject>
#include <QString>
#include <vector>

class CView;

// The document: path name, title and the modified flag. It holds no data of
// its own in this program; its views do.
class CDocument : public QObject, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CDocument(QObject* parent = nullptr);
    ~CDocument() override;

    virtual bool IsModified();
    virtual void SetModifiedFlag(bool modified = true);

    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    void AddView(CView* view);
    void RemoveView(CView* view);
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    const std::vector<CView*>& GetViews() const { return m_views; }

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void titleChanged(const QString& title);

private:
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
    std::vector<CView*> m_views;
};
