/*
 * Forwards making, showing and deleting the menu to one shared set of function pointers; until
 * provide fills it, make returns null and the other two do nothing.
 */
#include "stage/stageactionmenu.h"

namespace {

StageActionMenu::Provider provided;

} // namespace

void StageActionMenu::provide(const Provider &provider)
{
    provided = provider;
}

ActMenu *StageActionMenu::make()
{
    return provided.make ? provided.make() : nullptr;
}

void StageActionMenu::popup(ActMenu *menu, LxDocument *document, LxActionModel *model, bool addEntries,
                            QPoint screenPos)
{
    if (menu && provided.popup)
        provided.popup(menu, document, model, addEntries, screenPos);
}

void StageActionMenu::Deleter::operator()(ActMenu *menu) const
{
    if (menu && provided.destroy)
        provided.destroy(menu);
}
