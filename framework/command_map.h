#pragma once

#include "framework/cmd_target.h"

#include <functional>
#include <vector>

// A target's table of command handlers and enabling rules. A command with a
// handler and no rule gets no answer from Update, so the caller leaves it
// enabled; a command without a handler anywhere is grayed by the frame.
class CCommandMap
{
public:
    using Handler = std::function<void(UINT id)>;
    using Rule = std::function<void(CCmdUI& ui)>;

    void OnCommand(UINT id, Handler h) { OnCommandRange(id, id, std::move(h)); }
    void OnCommandRange(UINT first, UINT last, Handler h) { m_handlers.push_back({first, last, std::move(h)}); }
    void OnUpdate(UINT id, Rule r) { OnUpdateRange(id, id, std::move(r)); }
    void OnUpdateRange(UINT first, UINT last, Rule r) { m_rules.push_back({first, last, std::move(r)}); }

    // Runs the command's handler; false when the map has none.
    bool Run(UINT id) const
    {
        for (const auto& e : m_handlers)
            if (id >= e.first && id <= e.last) {
                e.fn(id);
                return true;
            }
        return false;
    }
    bool Has(UINT id) const
    {
        for (const auto& e : m_handlers)
            if (id >= e.first && id <= e.last)
                return true;
        return false;
    }
    // Asks the command's rule; false when the map has none.
    bool Update(CCmdUI& ui) const
    {
        for (const auto& e : m_rules)
            if (ui.m_id >= e.first && ui.m_id <= e.last) {
                e.fn(ui);
                return true;
            }
        return false;
    }

private:
    template <class F>
    struct Entry
    {
        UINT first;
        UINT last;
        F fn;
    };
    std::vector<Entry<Handler>> m_handlers;
    std::vector<Entry<Rule>> m_rules;
};
