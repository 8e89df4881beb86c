// Small helpers shared by the action editor dialogs.
#pragma once

class QString;
class QWidget;

// Moves the window to the middle of the primary screen's desktop (all
// screens together), at integer halves.
void centreOnPrimaryScreen(QWidget *window);

// A time typed into a dialog, in whole units: the number truncated toward
// zero. Letters, negative numbers and numbers beyond what an int holds give 0.
int timeFieldValue(const QString &text);

// A path as a project names it: absolute as it stands, relative against the
// project folder, never against the current directory; empty for a relative
// path without a folder, or an empty path.
QString pathInProject(const QString &projectFolder, const QString &path);

// Gives every label, button, field, list and combo box of the window a
// disabled text colour of the action editors' grey-brown hue, lightened or
// darkened just enough to stay readable (3:1) on the ground behind it.
void giveDisabledInk(QWidget *window);
