#pragma once

#include <Qt>

#include <cstdint>
#include <optional>
#include <vector>

class QKeyEvent;
class QMenuBar;
class QWidget;

// Menus and accelerator tables as data, as a resource script holds them,
// and their building into Qt's menu bar.

struct MenuItemDef
{
    unsigned id = 0; // 0 with a null caption: a separator
    const char* caption = nullptr; // UTF-8; "\t" separates the key text
    bool grayed = false;
};

struct PopupMenuDef
{
    const char* caption = "";
    std::vector<MenuItemDef> items;
};

struct MenuDef
{
    unsigned id = 0;
    std::vector<PopupMenuDef> popups;
};

// Accelerator flags of virtual-key entries.
inline constexpr std::uint8_t FVIRTKEY = 0x01;
inline constexpr std::uint8_t FSHIFT = 0x04;
inline constexpr std::uint8_t FCONTROL = 0x08;
inline constexpr std::uint8_t FALT = 0x10;

// The virtual keys the tables use; letters and digits are their ASCII codes.
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_F1 = 0x70;
inline constexpr std::uint16_t VK_F6 = 0x75;

struct AccelDef
{
    std::uint8_t flags = FVIRTKEY;
    std::uint16_t key = 0;
    unsigned id = 0;
};

struct AccelTableDef
{
    unsigned id = 0;
    std::vector<AccelDef> entries;
};

// The property on each QAction that holds its command identifier.
inline constexpr char kCommandIdProperty[] = "tintwrCommandId";

// Fills bar with one QMenu per popup and one QAction per item; each action
// carries its identifier (CommandIdOf). Captions keep their "\t" key text;
// no shortcut is bound, the accelerator table handles keys.
void BuildMenuBar(const MenuDef& menu, QMenuBar* bar);

unsigned CommandIdOf(const class QAction* action);

// The Qt key of a virtual key, or 0 when the tables cannot name it.
int QtKeyOfVirtualKey(std::uint16_t vk);

// The command that a key press stands for: the entry whose key and exact
// Shift/Ctrl/Alt combination match.
std::optional<unsigned> FindAccelerator(const AccelTableDef& table, int qtKey, Qt::KeyboardModifiers modifiers);

// A key pressed with Alt (and without Ctrl, which AltGr may stand for) that
// would type a character is a system key: it opens the menu whose mnemonic
// it is, which the menu bar takes before the key reaches any control, and
// otherwise does nothing. It never types.
bool IsSystemCharacterKey(const QKeyEvent& event);
