#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace kytdb {
class KytDatabase;
}

namespace kyt {

// The end-user agreement, shown modally at start-up until the user agrees. Agree records the acceptance through
// the library and closes the window (Accepted); Disagree closes it and records nothing (Rejected).
class frmLicenceAgreement : public QDialog {
    Q_OBJECT
public:
    explicit frmLicenceAgreement(kytdb::KytDatabase& database, QWidget* parent = nullptr);

    QTextEdit* txtAgreement = nullptr;
    QPushButton* cmdDisagree = nullptr;
    QPushButton* cmdAgree = nullptr;

private:
    void Agree();
    bool HasAgreed() const;

    kytdb::KytDatabase& m_database;
};

}  // namespace kyt
