/*
 * Finds the actions that name a pop-up window, words what goes when it is removed, and takes those
 * references out so that they can be put back. The static methods only read: one scan of the
 * document's action rows feeds the lines of the removal question. takeOut changes the document and
 * notes each change in two lists, one for names struck from actions and one for whole actions.
 * putBack replays both lists backwards and empties them; until then items and walkFilePaths answer
 * from them.
 */
#include "document/popwindowreferences.h"

#include "actions/lxaction.h"
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "document/actionrows.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "document/removalquestion.h"
#include "items/filepathwalk.h"

#include <QCoreApplication>

namespace {

// With the default count of -1 Qt leaves any %n in the text alone; a count of 0 or more replaces
// it and picks the plural form.
QString tr(const char *text, int count = -1)
{
    return QCoreApplication::translate("LxPopWndWidget", text, nullptr, count);
}

// A range test: it holds only while the show and hide kinds keep neighbouring values in the
// enumeration.
bool showsOrHides(const LxAction *action)
{
    return action->type >= LxAction::KindShowPopupWindow && action->type <= LxAction::KindShowHidePopupWindow;
}

} // namespace

PopWindowReferences::~PopWindowReferences()
{
    for (const ActionTaken &taken : std::as_const(m_actions))
        delete taken.action;
}

QList<QPair<WidgetItem *, QModelIndexList>> PopWindowReferences::picturesShownIn(const LxDocument &document,
                                                                                 const QString &windowName,
                                                                                 int *showing)
{
    // The counting is a side effect of the filter: a pop-up window action raises *showing but
    // returns false, so only picture actions yield rows.
    return actionRows(document, [&windowName, showing](const LxAction *action) {
        const auto *popup = dynamic_cast<const LxActPopupWnd *>(action);
        if (popup && popup->popupWndList.contains(windowName) && showing)
            ++*showing;
        const auto *picture = dynamic_cast<const LxActPopupImage *>(action);
        return picture && picture->windowName == windowName;
    });
}

QStringList PopWindowReferences::whatGoes(const LxDocument &document, const PopWindow &window)
{
    int showing = 0;
    int pictures = 0;
    // Two items with 2 and 1 matching rows make 3 pictures; the same call fills showing.
    for (const auto &[item, rows] : picturesShownIn(document, window.name, &showing))
        pictures += int(rows.size());
    QStringList going;
    if (!window.items.isEmpty())
        going << tr("%n item(s) placed in it", int(window.items.size()));
    if (showing > 0)
        going << tr("its name in %n action(s) that show or hide it", showing);
    if (pictures > 0)
        going << tr("%n action(s) that show a picture in it", pictures);
    return going;
}

QString PopWindowReferences::removalParagraph(const LxDocument &document, const PopWindow &window)
{
    const QStringList going = whatGoes(document, window);
    if (going.isEmpty())
        return QString();
    // The leading :: reaches the free function; without it the name would mean this two-argument
    // member.
    return ::removalParagraph(tr("With the pop-up window \"%1\" go:").arg(window.name), going);
}

QString PopWindowReferences::questionTitle()
{
    return tr("Remove pop-up window");
}

void PopWindowReferences::takeOut(LxDocument &document, const QString &windowName)
{
    const QVector<WidgetItem *> items = document.itemsWithActions();
    for (WidgetItem *item : items) {
        // A copy of the list, so taking actions out of the model below does not disturb the
        // iteration.
        const QList<LxAction *> actions = item->actionModel.actions();
        // From the last row up, so that putting back in the opposite order
        // finds every row as it was.
        for (auto it = actions.crbegin(); it != actions.crend(); ++it) {
            LxAction *action = *it;
            bool goes = false;
            if (auto *popup = dynamic_cast<LxActPopupWnd *>(action); popup && showsOrHides(action)) {
                if (!popup->popupWndList.contains(windowName))
                    continue;
                // Noted before the removal, which would lose the name's position.
                m_names.append({item, popup, int(popup->popupWndList.indexOf(windowName)), windowName});
                goes = popup->removeWindows({windowName});
            } else if (const auto *picture = dynamic_cast<const LxActPopupImage *>(action)) {
                goes = picture->windowName == windowName;
            }
            if (!goes)
                continue;
            const int row = item->actionModel.takeAction(action);
            if (row >= 0)
                m_actions.append({item, action, row});
        }
    }
}

void PopWindowReferences::putBack()
{
    // With rows 1 and 3 taken, 3 was noted first; going backwards inserts at 1, then at 3, and
    // both land where they were.
    for (auto it = m_actions.crbegin(); it != m_actions.crend(); ++it)
        it->item->actionModel.insertAction(it->row, it->action);
    // The models hold the actions again, so the destructor must not find them here.
    m_actions.clear();
    // The name goes back where it stood; the rest of the list may have
    // been edited since, and stays as it is now.
    for (auto it = m_names.crbegin(); it != m_names.crend(); ++it) {
        QStringList &names = it->action->popupWndList;
        // A name that stood at 2 in a list now one long goes in at 1, the end.
        if (!names.contains(it->name))
            names.insert(qBound(0, it->row, int(names.size())), it->name);
    }
    m_names.clear();
}

QList<const QGraphicsItem *> PopWindowReferences::items() const
{
    // An item can appear twice, as when an action lost its name and was then taken out itself.
    QList<const QGraphicsItem *> changed;
    for (const NamesTaken &taken : m_names)
        changed.append(taken.item);
    for (const ActionTaken &taken : m_actions)
        changed.append(taken.item);
    return changed;
}

void PopWindowReferences::walkFilePaths(FilePathWalk &walk) const
{
    for (const ActionTaken &taken : m_actions) {
        QString *file = taken.action->projectFile();
        // The walk gets the action's own string, so a path it rewrites is the one putBack returns.
        if (file && !file->isEmpty())
            walk.visit(*file);
    }
}
