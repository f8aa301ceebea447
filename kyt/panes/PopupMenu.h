#pragma once

#include <vector>

#include "kyt/panes/PopupMenuItem.h"

class QMenu;

namespace kyt {

class MenuItemArray;

// Fills a window's hidden pop-up menu from a list of entries, afresh for each pop-up: the menu's item array keeps
// its designed element 1 and loads one element more for each further visible entry, so a clicked element's index
// is the entry's position among the visible ones.
class PopupMenu {
public:
    // The menu and its item array stay the window's; they must outlive this object.
    void Initialize(QMenu& mnuPopup, MenuItemArray& mnuSubMenuArray);
    void Add(const PopupMenuItem& objItem);
    // Positions from 1; another position is error 9.
    const PopupMenuItem& Item(int index) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    void AddItems(const std::vector<PopupMenuItem>& colItems);
    void Clear() { m_items.clear(); }
    // Loads the entries into the item array and gives the menu to pop up.
    QMenu& GetLoadedMenu();

private:
    void LoadMenu();

    QMenu* m_popup = nullptr;
    MenuItemArray* m_array = nullptr;
    std::vector<PopupMenuItem> m_items;
};

}  // namespace kyt
