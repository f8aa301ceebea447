#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kytdb {
class Pilot;
class KytError;
}  // namespace kytdb

namespace kyt {

// Creates a crew member: a name and a crew group, the crew member's files through the library, then the crew
// group and a last-entry date of today in its settings. Owners learn of the new crew member through PilotCreated.
class frmNewPilot : public QDialog {
    Q_OBJECT
public:
    explicit frmNewPilot(QWidget* parent = nullptr);

    // Ready to show; false, after telling why, where the folder lets no crew member be made (it is only viewed).
    bool Initialize();

    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblCrewGroup = nullptr;
    QComboBox* cmbCrewGroup = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // Once, after the crew member and its settings were saved and before the dialog closes.
    void PilotCreated(std::shared_ptr<kytdb::Pilot> objPilot);

private:
    void Form_Load();
    void cmdOK_Click();
    bool NameIsValid(const QString& name);
    // The crew member's files, made whole or not at all; raises what stopped them.
    std::shared_ptr<kytdb::Pilot> MakePilot(const QString& name);
    // The made crew member's first settings, and the window's end.
    void SetUpMade(const std::shared_ptr<kytdb::Pilot>& pilot);
    void TellNotMade(const QString& name, const QString& notMade, const kytdb::KytError& error);
};

}  // namespace kyt
