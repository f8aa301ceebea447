#pragma once

#include <QApplication>

namespace kyt {

// The program's application object: the one safety net under every window. A library or file error that a window's
// handler (a menu, a button, a key, a close, a timer) lets through is shown to the user and goes no further, so the
// program goes on with the window as it was and what was typed in it; a close that failed leaves the window open.
// It also shows the hourglass while a change waits for another program's change of the folder's shared files.
class KytApplication : public QApplication {
    Q_OBJECT

public:
    KytApplication(int& argc, char** argv);
    ~KytApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kyt
