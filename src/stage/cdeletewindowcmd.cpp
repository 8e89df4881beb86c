#include "stage/cdeletewindowcmd.h"

#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "document/uiservices.h"
#include "stage/lxscene.h"

#include <QObject>

CDeleteWindowCmd::CDeleteWindowCmd(LxDocument *document, PopWindow *window)
    : window(window)
    , document(document)
{
    setText(QObject::tr("Delete Pop-up Window"));
}

CDeleteWindowCmd::~CDeleteWindowCmd() = default;

void CDeleteWindowCmd::redo()
{
    if (!document || row >= 0)
        return;
    // Undone on another history, the window's making took it out already.
    if (!document->popWndModel.records.contains(window))
        return;
    if (document->scene)
        document->scene->closeShownPopupWindow(window);
    // The window's own history goes: while the window was edited the
    // panorama's items under it were open to edits too, and a panorama
    // removed while the window is out would leave steps on items that are
    // gone. The window comes back with a history of its own from then on.
    document->delStack(&window->undoStack);
    window->undoStack.clear();
    row = document->popWndModel.takePopWindow(window);
    document->keepRemovedItem(window);
    references.takeOut(*document, window->name);
    document->notifyWidgetModelChanged();
}

void CDeleteWindowCmd::undo()
{
    if (!document || row < 0)
        return;
    const int was = std::exchange(row, -1);
    // Its making undone on another history since, the window is no more.
    if (document->removedItems.isUnmade(window))
        return;
    // Windows are told apart by name: one made under the same name since
    // keeps it, and this one stays out, as its actions do.
    if (document->popWndModel.containsName(window->name)) {
        UiServices::Message message;
        message.icon = QMessageBox::Warning;
        message.title = QObject::tr("Warning");
        message.text = QObject::tr("The project has another pop-up window named \"%1\" now. "
                                   "This step leaves the deleted one out.")
                           .arg(window->name);
        message.buttons = QMessageBox::Ok;
        message.styleSheet = UiServices::darkStyleSheet;
        UiServices::instance().showMessage(nullptr, message);
        return;
    }
    document->popWndModel.insertPopWindow(was, window);
    references.putBack();
    document->notifyWidgetModelChanged();
}

QList<const QGraphicsItem *> CDeleteWindowCmd::referredItems() const
{
    QList<const QGraphicsItem *> items = references.items();
    items.append(window);
    return items;
}

void CDeleteWindowCmd::walkHeldFilePaths(FilePathWalk &walk) const
{
    references.walkFilePaths(walk);
}
