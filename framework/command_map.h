#pragma once

#include "framework/cmd_target.h"

#include <functional>
#include <vector>

// A target's table of command handlers and enabling rules, answering the
// OnCmdMsg protocol: CN_COMMAND runs the handler (or, with a CCmdHandlerInfo,
// only says that one exists); CN_UPDATE_COMMAND_UI asks the rule. A command
// with a handler and no rule gets no answer here, so the caller leaves it
// enabled; a command without a handler anywhere is grayed by the frame.
class CCommandMap
{
public:
    using Handler = std::function<void(UINT id)>;
    using Rule = std::function<void(CCmdUI& ui)>;

    void OnCommand(UINT id, Handler h) { OnCommandRange(id, id, std::move(h)); }
    void OnCommandRange(UINT first, UINT last, Handler h)
    {
        m_handlers.push_back({first, last, std::move(h)});
    }
    void OnUpdate(UINT id, Rule r) { OnUpdateRange(id, id, std::move(r)); }
    void OnUpdateRange(UINT first, UINT last, Rule r) { m_rules.push_back({first, last, std::move(r)}); }

    // True when the map took the message.
    bool Dispatch(UINT id, int code, void* pExtra) const
    {
        if (code == CN_COMMAND) {
            for (const auto& e : m_handlers)
                if (id >= e.first && id <= e.last) {
                    if (!pExtra)
                        e.fn(id);
                    return true;
                }
        } else if (code == CN_UPDATE_COMMAND_UI && pExtra) {
            for (const auto& e : m_rules)
                if (id >= e.first && id <= e.last) {
                    e.fn(*static_cast<CCmdUI*>(pExtra));
                    return true;
                }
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
