#pragma once

namespace kyt {

// What the layout of the "Day Hours" tab knows of a pane: the size and position of the pane's own placement in
// its container, in twips, and whether it takes part in the layout at all. IsVisible shows or hides nothing.
class IUserControl {
public:
    virtual ~IUserControl() = default;

    virtual float Width() const = 0;
    virtual float Height() const = 0;
    virtual void setLeft(float twips) = 0;
    virtual void setTop(float twips) = 0;
    virtual bool IsVisible() const = 0;
};

}  // namespace kyt
