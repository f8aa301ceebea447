#pragma once

#include <QLabel>

namespace kyt {

// A label that can carry an explanation: it then shows the hand cursor and an underlined font, keeps the text as
// its tag, and reports clicks. A label without one reports clicks too; its owner decides what they do.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& objectName, QWidget* parent);

    // Hand cursor and underline on or off.
    void SetLinkLook(bool link);
    bool HasLinkLook() const;

    // The explanation kept with the label; empty for none. Setting it sets the look to match.
    const QString& Tag() const { return m_tag; }
    void SetTag(const QString& tag);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_tag;
};

}  // namespace kyt
