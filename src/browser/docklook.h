// What the docks that float with a title bar of their own share: float and
// close buttons that stand out on the docks' greys, and room for the title.
#pragma once

#include <QLatin1String>

class QDockWidget;

namespace DockLook {

// Style sheet rules giving a dock's title bar the program's float and close
// pictures.
extern const QLatin1String titleButtons;

// Widens the dock's minimum width as far as its title, in the dock's own
// font, needs to be shown whole beside the buttons. Call once the dock has
// its font and style sheet.
void giveTitleRoom(QDockWidget *dock);

// Keeps the dock's minimum and maximum heights for when it floats; docked,
// it takes the part of its column the window gives it, down to what its
// content needs, so that the docks never make the window taller than the
// screen.
void limitHeightWhenFloating(QDockWidget *dock);

} // namespace DockLook
