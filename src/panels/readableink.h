// Text the author colours, shown in the panels' editors so that it reads
// whatever colour the author picked.
#pragma once

class QColor;
class QTextEdit;

// How far apart two colours stand for the eye: the ratio of their relative
// luminances, each plus 0.05, from 1 (the same) to 21 (black and white).
double contrastOf(const QColor &a, const QColor &b);

// Shows the editor's whole text in the ink, opaque, on the editors' dark
// grey where it reads there (4.5:1); an ink too dark for it is shown on
// white or on black, whichever it reads on better.
void showInkOnReadableGround(QTextEdit *editor, const QColor &ink);
