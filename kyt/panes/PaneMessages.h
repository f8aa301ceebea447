#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the day panes show the user outside their checks: explanation texts in the information window, and the
// library's errors raised while a pane handles the user's input.
namespace kyt::PaneMessages {

// The information window, modal over the owner, with the information icon and the text read as Markdown.
void ShowInformation(QWidget* owner, const QString& title, const QString& text);

// A failed entry check: the message with the error icon, titled "Invalid Entry", then the focus on the box
// concerned (left where it was without one). Always false, the check's result.
bool RefuseEntry(const QString& text, QWidget* focus);

// Runs a pane's handler of the user's input; a library error it raises is shown as a message with the error icon
// and goes no further, since nothing above a widget's handler could catch it.
void Run(const std::function<void()>& handler);

}  // namespace kyt::PaneMessages
