/*
 * Overrides the hooks of CTabView so that a test can read afterwards which ones ran, in what order
 * and in what state. The page hooks go through Record, which samples the page and the selected
 * index at the moment of the call. The flags make page initialization, tab insertion or page
 * allocation report failure without touching the real control.
 */
#pragma once

#include "workspace/tab_page.h"
#include "workspace/tab_view.h"

#include <QWidget>

#include <string>
#include <vector>

// A tab view that records its hooks and the commands its pages hand on.
class CRecordingTabView : public CTabView
{
public:
    struct Call
    {
        std::string hook;
        int index = -1;
        UINT id = 0;
        bool pageExists = false;
        bool pageShown = false;
        int activeIndex = -1;
        bool operator==(const Call&) const = default;
    };

    struct Notice
    {
        int id;
        ControlNotify code;
        bool operator==(const Notice&) const = default;
    };

    // The pages go here, while the object is still of this class: from the base destructor the
    // virtual call would no longer reach the recording hook.
    ~CRecordingTabView() override { DestroyPages(); }

    std::vector<Call> calls;
    std::vector<WPARAM> commands;
    std::vector<Notice> notices;
    bool initResult = true;
    bool failInsert = false;
    bool failAlloc = false;

    bool OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(wParam);
        return true;
    }

protected:
    void OnControlNotify(int id, ControlNotify code) override { notices.push_back({id, code}); }
    bool OnInitPage(int index, UINT id) override
    {
        Record("init", index, id);
        return initResult;
    }
    void OnActivatePage(int index, UINT id) override { Record("activate", index, id); }
    void OnDeactivatePage(int index, UINT id) override { Record("deactivate", index, id); }
    void OnDestroyPage(int index, UINT id) override { Record("destroy", index, id); }
    int InsertTabItem(int index, const QString& label) override
    {
        return failInsert ? -1 : CTabView::InsertTabItem(index, label);
    }
    CTabPage* NewPage() override { return failAlloc ? nullptr : CTabView::NewPage(); }

private:
    void Record(const char* hook, int index, UINT id)
    {
        // A tab without a page gives a null pointer, recorded as neither existing nor shown. A
        // page also counts as not shown while the view around it is hidden.
        const CTabPage* page = GetPage(index);
        calls.push_back({hook, index, id, page != nullptr, page && page->isVisible(), GetActiveIndex()});
    }
};
