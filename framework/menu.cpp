/*
 * Turns menu tables into Qt menus and looks up key presses in accelerator tables. BuildMenuBar
 * stores each command identifier as a property on its action, and CommandIdOf reads it back. Keys
 * take a separate path: FindAccelerator translates each entry with QtKeyOfVirtualKey and compares
 * it with the pressed key.
 */
#include "framework/menu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QString>

void BuildMenuBar(const MenuDef& menu, QMenuBar* bar)
{
    for (const PopupMenuDef& popup : menu.popups) {
        QMenu* m = bar->addMenu(QString::fromUtf8(popup.caption));
        for (const MenuItemDef& item : popup.items) {
            // The null caption alone decides this; the item's id is not looked at.
            if (!item.caption) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(QString::fromUtf8(item.caption));
            a->setProperty(kCommandIdProperty, item.id);
            a->setEnabled(!item.grayed);
        }
    }
}

// Zero means no command: a null action gives it, and so does an action without the property, whose
// invalid QVariant converts to 0.
unsigned CommandIdOf(const QAction* action) { return action ? action->property(kCommandIdProperty).toUInt() : 0; }

int QtKeyOfVirtualKey(std::uint16_t vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk; // Qt::Key_A.. and Qt::Key_0.. are the ASCII codes
    // Qt numbers its function keys consecutively, so the offset carries over: 0x75 is 5 past VK_F1
    // and gives Qt::Key_F6.
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
    }
}

std::optional<unsigned> FindAccelerator(const AccelTableDef& table, int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Virtual keys without a translation also map to 0, so an unknown key would otherwise match
    // their entries.
    if (qtKey == 0)
        return std::nullopt;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    for (const AccelDef& e : table.entries) {
        if (QtKeyOfVirtualKey(e.key) != qtKey)
            continue;
        // An entry with only FCONTROL does not match Ctrl+Shift. The first match in table order
        // wins.
        if (bool(e.flags & FSHIFT) == shift && bool(e.flags & FCONTROL) == ctrl && bool(e.flags & FALT) == alt)
            return e.id;
    }
    return std::nullopt;
}

bool IsSystemCharacterKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}
