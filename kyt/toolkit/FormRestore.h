#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <optional>

class QWidget;

namespace kyt {

// Remembers a window's state (normal, minimised, maximised), position and size in the settings store, per window
// and unique id, and puts them back when the window loads, never larger than the screen nor off it, frame included:
// fitted again once the window manager has given the window its frame. A place is stored as it lies on the screen.
class FormRestore : public QObject {
    Q_OBJECT
public:
    FormRestore();

    // Binds the window and applies its stored placement at once; call before the window is first shown.
    void Initialize(QWidget* frmForm, const QString& strRegAppName, bool bRestorePosition, const QString& strUniqueID,
                    bool bRestoreSize);
    // Takes the new id and applies the placement stored under it.
    void Restore(const QString& strUniqueID);
    // Writes the placement under the current id; also runs by itself when the window is closed or hidden.
    void Save();

    // The section the placement is kept in.
    QString Section() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();
    int32_t ReadNumber(const char* key, const char* defaultValue) const;
    void Write(const char* key, int32_t value) const;
    void FitOnScreen();
    // Fits the window again where the frame it has is not the one it was fitted with; once the window manager has
    // framed a window just shown, its frame goes to the place the window was given.
    void FitIfFramed();
    // Moves the window's frame to the place, asking the window manager even where the window system tells it is there.
    void MoveFrameTo(const QPoint& place);
    // Whether the window's frame, as the window system last told it, reaches above its screen's free area.
    bool TitleBarAboveScreen() const;
    // Looks at the window from its showing until the window manager has placed it.
    void StartPlacing();
    // Where the window's frame lies kept whole on its screen's free area.
    QPoint StoredPlace() const;

    QPointer<QWidget> m_form;
    QString m_appName;
    bool m_restorePosition = false;
    bool m_restoreSize = false;
    QString m_uniqueId;
    // The frame the window was last fitted with.
    QSize m_fittedFrame;
    // Since the window was last shown, and from its framing on.
    QElapsedTimer m_placing;
    // Whether the window manager has framed the window since it was last shown.
    bool m_framed = false;
    // Where the window's frame goes once the window manager has framed it: where the program put it before (stored,
    // centred or designed), or where the window was left when it was last hidden. A window system that places the
    // window's own area there, not its frame, or counts the frame twice, would move it at each opening.
    std::optional<QPoint> m_givenPlace;
    // Looks at the window while it is placed, whether or not the window system tells of its frame by an event.
    QTimer m_watch;
};

}  // namespace kyt
