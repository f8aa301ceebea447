#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kyt {

// How the About box is shown.
enum AboutDisplayMode : int32_t { kytAboutSplash = 0, kytAboutBox = 1 };

// The window that shows the program's title, version and data folder: the splash window while the program
// starts, and the About box of the Help menus. It closes on Escape, Close, a click on the banner, or when the
// user turns to another window. Shown without being modal; a caller that makes it with new sets
// Qt::WA_DeleteOnClose.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Splash (0) hides the Close button and the About box (1) shows it; any other mode leaves it hidden.
    void Initialise(int32_t eDisplayMode, const QString& strWorkingDirectory);

    QString DataFolder() const { return m_dataFolder; }

    QLabel* picMain = nullptr;
    QLabel* lblApplicationName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDataDirectory = nullptr;
    QPlainTextEdit* txtDetails = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenDataFolder();

    QString m_dataFolder;
    bool m_wasActive = false;
};

}  // namespace kyt
