// Pictures the author picks whose data ends early (PictureEnd): they are used
// as far as their data goes, as a project's own are, and named. Whatever
// takes a picked picture in (the panels' pickers and every picture that the
// project folder imports, the panorama and map imports) notes it here; once
// the step that picked it is done, one warning names every picture noted
// meanwhile, however many the step took.
#pragma once

#include <QString>

namespace CutShortNotice {

// Looks at the picture at path and notes it when its data ends early; one
// that cannot be opened is no concern of this notice.
void note(const QString &path);

// While one lives, on the program's own thread, the warning waits for the
// step to end, however often the event loop runs meanwhile (an import that
// takes its files away from the window's thread): once the last one goes,
// one warning names every picture noted.
class Gathering
{
public:
    Gathering();
    ~Gathering();
    Gathering(const Gathering &) = delete;
    Gathering &operator=(const Gathering &) = delete;
};

} // namespace CutShortNotice
