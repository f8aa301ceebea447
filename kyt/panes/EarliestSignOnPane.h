#pragma once

#include <array>
#include <memory>
#include <optional>

#include "kyt/panes/IEarliestSignOnPane.h"
#include "kyt/panes/PopupMenu.h"
#include "kytdb/core/CAOSetupEnum.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kytdb {
class EarliestSignOnResult;
class LatestSignOffResult;
}  // namespace kytdb

namespace kyt {

class LinkLabel;

// The earliest permitted sign-on and, where the rule set asks for it, the latest permitted sign-off for the working
// date, as the crew member's rule set works them out from the days stored before it. Beside them: the day's rest
// options (statements about the rest after the day's duty, kept in four flags of the day), the crew member's rule
// set with a pop-up to change it, the rule texts behind each result, and a link to set up the base location while
// the rule set lacks it. Changing the rule set or the base needs the Setup command's right.
class EarliestSignOnPane : public IEarliestSignOnPane {
    Q_OBJECT
public:
    // Which pop-up was opened last.
    enum PopupModeType { kytPopupRestOptions = 0, kytPopupRegulation = 1 };

    explicit EarliestSignOnPane(QWidget* parent = nullptr);
    ~EarliestSignOnPane() override;

    // Takes part in the layout whenever some CAO 48.1 rule set can be chosen.
    bool IsVisible() const override;
    bool Edited() const override { return m_edited; }

    void Initialize(QMenu& popup, MenuItemArray& items) override;
    void setHost(Host host) override { m_host = std::move(host); }
    void UpdateLayout(std::shared_ptr<kytdb::ICAORegulation> regulation) override;
    void Display(const kytdb::PilotHours& hours) override;
    void DisplayEarliestSignOn(std::shared_ptr<kytdb::Pilot> pilot, kytdb::PilotSettings& settings,
                               kytdb::PilotDay& day) override;
    void Store(kytdb::PilotHours& hours) override;
    void PopupMenuItemClicked(int index) override;

    // The text of a result for the day: "Today,  ", "Tomorrow,  " or the weekday in the user's language with
    // ",  ", then the time as HHmm; empty for no result (0) or one before the day.
    static QString FormatSignTime(double dayDate, double signTime);

    // The four rest-option flags, indexed by their EarliestSignOnOptions value 1 to 4.
    bool RestOption(int option) const;
    PopupModeType PopupMode() const { return m_popupMode; }

    QGroupBox* fraMain = nullptr;
    QLabel* lblTitle = nullptr;
    QLineEdit* txtEarliestSignon = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdSignOnDetails = nullptr;
    LinkLabel* picWarning = nullptr;
    LinkLabel* lblWarning = nullptr;
    QLabel* lblCAOSetup = nullptr;
    QPushButton* cmdEditSetup = nullptr;
    QLabel* lblLatestSignOff = nullptr;
    QLineEdit* txtLatestSignOff = nullptr;
    QPushButton* cmdSignOffDetails = nullptr;

private:
    // Heights in twips, taken from the design at the first UpdateLayout.
    struct LayoutMeasures {
        int32_t fullHeight = 0;
        int32_t bottomMargin = 0;
        int32_t paneExtra = 0;
    };

    void CreateControls();
    LayoutMeasures MeasureLayout() const;
    void ConnectControls();
    bool SetupAllowed() const;
    std::shared_ptr<kytdb::PilotDay> FreshDay() const;
    void UpdateSetupWarning(kytdb::PilotSettings& settings);
    void ShowRegulation(const kytdb::PilotSettings& settings);
    void ShowEarliestSignOn(const kytdb::PilotDay& day);
    void ShowLatestSignOff(const kytdb::PilotDay& day);
    void UpdateOptionsCaption();
    std::vector<PopupMenuItem> GetRestOptionMenuItems() const;
    std::vector<PopupMenuItem> GetRegulationMenuItems() const;
    void cmdOptions_Click();
    void cmdEditSetup_Click();
    void ToggleRestOption(int index);
    void SwitchRegulation(int index);
    bool ConfirmSwitch(kytdb::CAOSetupEnum setup) const;
    void ShowDetails(const QString& what, const QString& description);
    void ShowSetupDialog();
    void ShowPopupMenu(const std::vector<PopupMenuItem>& items, QPushButton& button);

    PopupMenu m_popup;
    Host m_host;
    std::shared_ptr<kytdb::Pilot> m_pilot;
    double m_date = 0.0;
    std::shared_ptr<kytdb::EarliestSignOnResult> m_signOn;
    std::shared_ptr<kytdb::LatestSignOffResult> m_signOff;
    std::array<bool, 4> m_restOptions{};
    PopupModeType m_popupMode = kytPopupRestOptions;
    bool m_edited = false;
    std::optional<LayoutMeasures> m_measures;
};

}  // namespace kyt
