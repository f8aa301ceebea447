#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace kytdb {
class KytDatabase;
}

namespace kyt {

// The end-user agreement, shown modally at start-up until the user agrees. Agree records the acceptance through
// the library and closes the window (Accepted); Disagree closes it and records nothing (Rejected). In a data folder
// that is only viewed, which is never written, Agree gives the agreement for this run alone.
class frmLicenceAgreement : public QDialog {
    Q_OBJECT
public:
    explicit frmLicenceAgreement(kytdb::KytDatabase& database, QWidget* parent = nullptr);

    QTextEdit* txtAgreement = nullptr;
    QPushButton* cmdDisagree = nullptr;
    QPushButton* cmdAgree = nullptr;

    // Whether the user has agreed: recorded, or given for this run.
    bool Agreed() const;

private:
    void Agree();
    bool HasAgreed() const;

    kytdb::KytDatabase& m_database;
    bool m_agreedForThisRun = false;
};

}  // namespace kyt
