#pragma once

#include "kyt/panes/IRemarksPane.h"
#include "kyt/panes/LoadingGuard.h"

class QLabel;
class QLineEdit;

namespace kyt {

// The remarks pane, last row of the "Day Hours" tab: one line of free text, the day's remarks, which it reads from
// and saves to the day itself. The box holds what the remarks file can: 80 characters of its code page.
class RemarksPane : public IRemarksPane {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 80;

    explicit RemarksPane(QWidget* parent = nullptr);

    bool Edited() const override { return m_edited; }

    void Initialize() override;
    void Display(const kytdb::PilotDay& day) override;
    // Saves the text without its leading and trailing blanks; the next Display clears Edited.
    void Save(kytdb::PilotDay& day) override;
    void SetFocus() override;

    QLabel* lblRemarks = nullptr;
    QLineEdit* txtRemarks = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LoadingGuard m_loading;
    bool m_edited = false;
};

}  // namespace kyt
