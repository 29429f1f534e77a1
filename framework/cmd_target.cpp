/*
 * Answers commands from the target's own command map, fetched anew on each call; without a map
 * every answer is false.
 */
#include "framework/cmd_target.h"

#include "framework/command_map.h"

bool CCmdTarget::ExecuteCommand(UINT id)
{
    const CCommandMap* map = GetCommandMap();
    return map && map->Run(id);
}

bool CCmdTarget::HasCommandHandler(UINT id) const
{
    const CCommandMap* map = GetCommandMap();
    return map && map->Has(id);
}

bool CCmdTarget::UpdateCommandUI(CCmdUI& ui) const
{
    const CCommandMap* map = GetCommandMap();
    return map && map->Update(ui);
}
