#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace kytdb {
class PilotSettings;
}

namespace kyt {

class BaseLocation;

// Asks for the crew member's base location, which the earliest sign-on of some rule sets cannot do without. OK
// stores it in the settings given to Initialize and saves them; Cancel, Esc and closing store nothing.
class frmEarliestSignOnSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmEarliestSignOnSetup(QWidget* parent = nullptr);

    void Initialize(std::shared_ptr<kytdb::PilotSettings> objSettings);

    QLabel* lblInfo = nullptr;
    QLabel* lblBaseLocation = nullptr;
    kyt::BaseLocation* BaseLocation = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdOK_Click();

    std::shared_ptr<kytdb::PilotSettings> m_settings;
};

}  // namespace kyt
