#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>

class QWidget;

namespace kyt {

// Keeps a window from being made smaller than it was when the restrictor was bound to it.
class FormSizeRestrictor : public QObject {
    Q_OBJECT
public:
    FormSizeRestrictor() = default;

    // Binds the window; its width and height now are the minimum.
    void Initialize(QWidget* frmForm);

    int32_t MinimumWidth() const { return m_minWidth; }
    int32_t MinimumHeight() const { return m_minHeight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepMinimum();

    QPointer<QWidget> m_form;
    int32_t m_minWidth = 0;
    int32_t m_minHeight = 0;
};

}  // namespace kyt
