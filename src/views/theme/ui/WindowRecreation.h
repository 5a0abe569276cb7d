#pragma once

#include <Qt>

class QEvent;
class QWidget;

// New window flags make Qt re-create a window: it and every widget in it get hide and then
// show, while the user sees the window stay. Views that start work when shown and stop it
// when hidden let such a pair pass.
namespace WindowRecreation {

// Gives `window` `flags`, keeping its frame, whether it counts for quitting (which Qt takes
// from a tool window) and, when it was shown, showing it again. A change of the stays-on-top
// hint alone moves the window to its new level in place, without re-creating it.
void setFlags(QWidget &window, Qt::WindowFlags flags);

// Whether a show or hide event of `widget` changes what the user sees: not one of its window's
// re-creation, nor the window itself coming back from the task bar (spontaneous).
bool seen(const QWidget &widget, const QEvent &event);

} // namespace WindowRecreation
