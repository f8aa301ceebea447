#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;

namespace kyt {

// A run of menu items that a window loads and unloads by index at run time, numbered from 1: element 1 is the
// designed item, later ones are added after it and taken away again. A click reports the element's index.
class MenuItemArray : public QObject {
    Q_OBJECT
public:
    // The menu gets the designed element 1 with the caption.
    MenuItemArray(QMenu& menu, const QString& caption);

    // The highest index loaded.
    int UBound() const;
    // Elements 1 to UBound; another index is a misuse (error 1).
    QAction* Item(int index) const;
    // Loads the next element (index must be UBound + 1), placed after the last one; error 1 otherwise.
    QAction* Load(int index);
    // Unloads an element above 1; only the last one may go (error 1 otherwise).
    void Unload(int index);

signals:
    void Click(int index);

private:
    QAction* Add(const QString& caption);

    QMenu& m_menu;
    QList<QAction*> m_items;
};

}  // namespace kyt
