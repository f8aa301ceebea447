#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kyt {

class UpDownButtons;

// Lets the user pick a month and a year and tells the choice by a signal. Neither button closes the window;
// that is left to the window that listens.
class frmMonthYear : public QDialog {
    Q_OBJECT
public:
    explicit frmMonthYear(QWidget* parent = nullptr);

    QGroupBox* fraMain = nullptr;
    QLabel* lblMonth = nullptr;
    QComboBox* cmbMonth = nullptr;
    QLabel* lblYear = nullptr;
    QLineEdit* txtYear = nullptr;
    UpDownButtons* udYear = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // The year as typed, rounded to a whole number; the month 1 to 12.
    void MonthYearChosen(int16_t year, int month);
    void MonthYearCancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void YearChanged();
    void StepYear(int step);
    void ChooseClicked();
    QString CurrentYearText() const;
};

}  // namespace kyt
