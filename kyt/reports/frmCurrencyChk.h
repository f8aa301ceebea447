#pragma once

#include <QDialog>
#include <QHash>

#include "kyt/toolkit/ControlAnchor.h"
#include "kyt/toolkit/FormRestore.h"
#include "kyt/toolkit/FormSizeRestrictor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kyt {

// Every crew member's currency checks that are due within that crew member's days of notice, or past, at one
// date: a tree grouped by crew member, by check or by expiry date, which can go to the printer. The grouping and
// whether the tree opens expanded are kept for the next window.
class frmCurrencyChk : public QDialog {
    Q_OBJECT

public:
    explicit frmCurrencyChk(QWidget* owner = nullptr);
    ~frmCurrencyChk() override;

    // Fills the tree for the date; false when nothing is due, after saying so when asked to.
    bool Initialize(double workDate, bool displayMessage);

    // The key of a group node for its text.
    static QString GroupKey(const QString& text);
    // The group node of that key; nullptr when there is none.
    QTreeWidgetItem* GroupNode(const QString& key) const;

    QLabel* lblSortBy = nullptr;
    QComboBox* cmbSortType = nullptr;
    QCheckBox* chkDisplayExpanded = nullptr;
    QTreeWidget* tvwChecks = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void SetUp();
    void FillTree();
    void cmbSortType_Click();
    void chkDisplayExpanded_Click();
    void ApplyExpanded();
    void cmdPrint_Click();

    double m_workDate = 0.0;
    bool m_setUp = false;
    bool m_loading = false;
    QHash<QString, QTreeWidgetItem*> m_groups;
    ControlAnchor m_anchor;
    FormRestore m_formRestore;
    FormSizeRestrictor m_sizeRestrictor;
};

}  // namespace kyt
