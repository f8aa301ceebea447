#pragma once

#include <QDialog>
#include <cstdint>

#include "kyt/toolkit/ControlAnchor.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace kyt {

// The text format of the information dialog.
enum InformationFormat : int32_t { kytPlainText = 0, kytMarkdown = 1 };

// The resizable modal window that shows explanation texts, plain or formatted, with an information or a warning
// icon. The caller creates it, calls Initialize and shows it modally through the prompt service.
class frmInformationDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmInformationDialog(QWidget* parent = nullptr);

    // The style's icon bits pick the icons (64 information; 16 or 32 warning). A format other than plain text
    // or Markdown raises the invalid-argument error before anything is shown.
    void Initialize(const QString& strTitle, const QString& strInfo, int32_t eStyle, int32_t eFormat);

    QTextEdit* rtbInfo = nullptr;
    QWidget* picBottomBanner = nullptr;
    QPushButton* cmdOk = nullptr;
    QLabel* imgInfo = nullptr;
    QLabel* imgWarning = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CloseOnKey(QWidget* widget);

    ControlAnchor m_anchor;
};

}  // namespace kyt
