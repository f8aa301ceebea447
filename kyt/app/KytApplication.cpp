#include "kyt/app/KytApplication.h"

#include <QEvent>
#include <exception>

#include "kyt/app/LibraryErrors.h"

namespace kyt {

KytApplication::KytApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KytApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // The handler did not finish: its event counts as refused, so that a window whose closing failed stays open.
        event->ignore();
        LibraryErrors::Show(error);
        return false;
    }
}

}  // namespace kyt
