#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

#include "kytdb/core/CAOSetupEnum.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kyt {

// The options that concern every crew member of the data folder: one rule set for all of them, the Australian
// Part 61 change of everyone's instrument approaches, and whether crew members may open their own setup.
class frmGlobalOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmGlobalOptions(QWidget* parent = nullptr);

    QTabWidget* tabMain = nullptr;
    QLabel* lblRegulation = nullptr;
    QComboBox* cmbRegulation = nullptr;
    QPushButton* cmdApplyRegulation = nullptr;
    QFrame* linDivider = nullptr;
    QPushButton* cmdPart61RegulationsConfiguration = nullptr;
    QCheckBox* chkAllowCrewToModifySetup = nullptr;
    QLabel* lblAllowCrewToModifySetup = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeRegulationsPage();
    void MakeMiscPage();
    void Form_Load();
    void cmbRegulation_Click();
    void cmdApplyRegulation_Click();
    void cmdPart61RegulationsConfiguration_Click();
    void cmdOK_Click();

    void ApplyRegulationToAllPilots(kytdb::CAOSetupEnum eSetup);
    static bool AllPilotsPart61Upgraded();
    void UpgradeAllPilotsToPart61();
    void StoreAllowCrewToModifySetup();

    QString m_applyCaptionTemplate;
};

}  // namespace kyt
