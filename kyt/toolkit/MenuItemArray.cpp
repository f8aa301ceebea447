/*
 * Keeps a group of menu items numbered from 1 that report through one Click signal carrying the
 * number. Items come and go only at the end, so the numbers stay without gaps and an item's number
 * holds for its lifetime.
 */
#include "kyt/toolkit/MenuItemArray.h"

#include <QAction>
#include <QMenu>

#include "kyt/toolkit/ProgramErrors.h"

namespace kyt {

MenuItemArray::MenuItemArray(QMenu& menu, const QString& caption) : QObject(&menu), m_menu(menu) {
    Add(caption);
}

int MenuItemArray::UBound() const {
    return static_cast<int>(m_items.size());
}

QAction* MenuItemArray::Item(int index) const {
    if (index < 1 || index > UBound())
        ProgramErrors::RaiseMisuse(QStringLiteral("Control array element does not exist"));
    return m_items[index - 1];
}

QAction* MenuItemArray::Load(int index) {
    if (index != UBound() + 1) ProgramErrors::RaiseMisuse(QStringLiteral("Control array element already loaded"));
    return Add(Item(UBound())->text());
}

void MenuItemArray::Unload(int index) {
    // Item 1 stays for good, since Load copies its caption from the last item.
    if (index < 2 || index != UBound()) ProgramErrors::RaiseMisuse(QStringLiteral("Unable to unload"));
    QAction* item = m_items.takeLast();
    m_menu.removeAction(item);
    delete item;
}

QAction* MenuItemArray::Add(const QString& caption) {
    QAction* after = m_items.isEmpty() ? nullptr : m_items.last();
    auto* item = new QAction(caption, &m_menu);
    const QList<QAction*> actions = m_menu.actions();
    // A new item goes right behind the group's last one, ahead of whatever follows in the menu;
    // the first goes to the menu's end.
    const qsizetype next = after ? actions.indexOf(after) + 1 : actions.size();
    m_menu.insertAction(next < actions.size() ? actions[next] : nullptr, item);
    m_items.append(item);
    const int index = UBound();
    connect(item, &QAction::triggered, this, [this, index] { emit Click(index); });
    return item;
}

}  // namespace kyt
