#pragma once

#include <QObject>
#include <memory>

#include "kyt/app/MainWindows.h"

class QMainWindow;

namespace kyt {

// Stands in for the main window and the crew summary window until those are built: one plain window titled with
// the program's title, showing the data folder. No crew member can be opened in it; closing it leaves the program.
class PlaceholderMainWindows : public QObject, public MainWindows {
    Q_OBJECT
public:
    PlaceholderMainWindows();
    ~PlaceholderMainWindows() override;

    void Load() override;
    bool OpenPilot(const QString& name) override;
    void ShowMainWindow() override;
    bool MainWindowVisible() const override;
    void ShowPilotSummary() override;
    void Unload() override;

    QMainWindow* Window() const { return m_window.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QMainWindow> m_window;
};

}  // namespace kyt
