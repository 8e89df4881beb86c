// The menu of click actions that the stage pops up over a widget item on a
// right click. The menu itself lives with the property panels, which put
// how it is made, shown and deleted in place at start-up (provide); the
// stage only makes it, shows it and deletes it.
#pragma once

#include <QPoint>

class ActMenu;
class LxActionModel;
class LxDocument;

namespace StageActionMenu {

ActMenu *make();

// Binds the menu to the project and the item's actions and pops it up at
// the screen position; addEntries false leaves "Copy" alone.
void popup(ActMenu *menu, LxDocument *document, LxActionModel *model, bool addEntries, QPoint screenPos);

// Deletes a menu made by make(), as the stage's pointer to it does.
struct Deleter
{
    void operator()(ActMenu *menu) const;
};

// How the panels make, pop up and delete their menu.
struct Provider
{
    ActMenu *(*make)() = nullptr;
    void (*popup)(ActMenu *menu, LxDocument *document, LxActionModel *model, bool addEntries,
                  QPoint screenPos) = nullptr;
    void (*destroy)(ActMenu *menu) = nullptr;
};
void provide(const Provider &provider);

} // namespace StageActionMenu
