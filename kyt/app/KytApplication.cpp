#include "kyt/app/KytApplication.h"

#include <QEvent>
#include <QThread>
#include <exception>
#include <memory>

#include "kyt/app/LibraryErrors.h"
#include "kyt/toolkit/WaitCursor.h"
#include "kytdb/folder/SharedFilesLock.h"

namespace kyt {

KytApplication::KytApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the windows' thread may change the pointer; a wait elsewhere shows nothing.
    kytdb::SharedFilesLock::SetWaitSign([]() -> std::shared_ptr<void> {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) return nullptr;
        return std::make_shared<WaitCursor>();
    });
}

KytApplication::~KytApplication() {
    kytdb::SharedFilesLock::SetWaitSign(nullptr);
}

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
