/*
 * Collects menu entries and, when the menu is asked for, copies the visible ones into the window's
 * item array. Initialize has to come before GetLoadedMenu, which raises an error without it.
 */
#include "kyt/panes/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include "kyt/toolkit/MenuItemArray.h"
#include "kyt/toolkit/ProgramErrors.h"

namespace kyt {

void PopupMenu::Initialize(QMenu& mnuPopup, MenuItemArray& mnuSubMenuArray) {
    m_popup = &mnuPopup;
    m_array = &mnuSubMenuArray;
    m_items.clear();
}

void PopupMenu::Add(const PopupMenuItem& objItem) {
    m_items.push_back(objItem);
}

const PopupMenuItem& PopupMenu::Item(int index) const {
    if (index < 1 || index > Count()) ProgramErrors::RaiseSubscriptOutOfRange();
    return m_items[static_cast<size_t>(index - 1)];
}

void PopupMenu::AddItems(const std::vector<PopupMenuItem>& colItems) {
    m_items.insert(m_items.end(), colItems.begin(), colItems.end());
}

QMenu& PopupMenu::GetLoadedMenu() {
    if (m_popup == nullptr || m_array == nullptr) ProgramErrors::RaiseMisuse(QStringLiteral("Popup menu not set up"));
    LoadMenu();
    return *m_popup;
}

void PopupMenu::LoadMenu() {
    // Unloading runs from the highest index down to 2, so an upper bound of 4 removes 4, 3 and 2
    // and keeps the designed element.
    for (int index = m_array->UBound(); index > 1; --index) m_array->Unload(index);
    int index = 0;
    for (const PopupMenuItem& item : m_items) {
        // A hidden entry uses up no index: of three entries with the second hidden, the first gets
        // element 1 and the third element 2.
        if (!item.Visible) continue;
        ++index;
        QAction* element = index > 1 ? m_array->Load(index) : m_array->Item(index);
        element->setText(item.Caption);
        element->setCheckable(true);
        element->setChecked(item.Checked);
        element->setEnabled(item.Enabled);
        element->setData(item.Tag);
        element->setVisible(true);
    }
    // The designed element cannot be unloaded; without an entry it must not show what the last pop-up left.
    if (index == 0) m_array->Item(1)->setVisible(false);
}

}  // namespace kyt
