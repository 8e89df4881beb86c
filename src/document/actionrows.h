// Finding the actions of a project that name something (a panorama, a pop-up
// window), for the questions asked before it goes and for taking them out.
#pragma once

#include <QList>
#include <QModelIndexList>
#include <QPair>

#include <functional>

class LxAction;
class LxDocument;
class WidgetItem;

// The rows of the actions that `accepts`, by item, over every item that
// carries actions; items without such an action are not listed.
QList<QPair<WidgetItem *, QModelIndexList>> actionRows(const LxDocument &document,
                                                       const std::function<bool(const LxAction *)> &accepts);
