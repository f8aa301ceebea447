#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kyt {

// The password window of the password prompt and of the password change: a message, up to three masked fields
// of at most 15 characters with their captions, and OK, Cancel and Change. The buttons only report that they were
// pressed; whoever shows the window decides what follows and closes it. Escape presses Cancel, Enter OK.
class frmSecurity : public QDialog {
    Q_OBJECT
public:
    explicit frmSecurity(QWidget* parent = nullptr);

    // Captions and fields 1 to 3; another index is a misuse (error 1).
    QLabel* lbl(int index) const;
    QLineEdit* txt(int index) const;

    QLabel* lblMessage = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdChange = nullptr;
    QLabel* imgIcon = nullptr;

    static constexpr int kMaxPasswordLength = 15;

signals:
    void OK();
    void Cancel();
    void Change();

public slots:
    // Escape and closing the window count as Cancel; the window stays until its owner closes it.
    void reject() override;

private:
    std::array<QLabel*, 3> m_lbl{};
    std::array<QLineEdit*, 3> m_txt{};
};

}  // namespace kyt
