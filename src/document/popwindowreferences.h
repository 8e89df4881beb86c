// What names a pop-up window from outside it: the pop-up window actions that
// show or hide it and the pop-image actions that show a picture in it. The
// PopWindow List and the stage ask about them in the same words before a
// window goes, and take them out the same way; an undo step keeps what it
// took out and puts it back.
#pragma once

#include <QList>
#include <QModelIndexList>
#include <QPair>
#include <QString>
#include <QStringList>

class FilePathWalk;
class LxAction;
class LxActPopupWnd;
class LxDocument;
class PopWindow;
class QGraphicsItem;
class WidgetItem;

class PopWindowReferences
{
public:
    PopWindowReferences() = default;
    // Deletes the actions still taken out.
    ~PopWindowReferences();

    PopWindowReferences(const PopWindowReferences &) = delete;
    PopWindowReferences &operator=(const PopWindowReferences &) = delete;

    // The items whose pop-image actions show a picture in the window, each
    // with the rows of those actions; *showing, when given, counts the pop-up
    // window actions that show or hide it.
    static QList<QPair<WidgetItem *, QModelIndexList>> picturesShownIn(const LxDocument &document,
                                                                       const QString &windowName,
                                                                       int *showing = nullptr);
    // What goes with the window, a line each, as the removal question tells
    // it: the items placed in it and the actions that name it. Empty when
    // nothing does.
    static QStringList whatGoes(const LxDocument &document, const PopWindow &window);
    // The question's paragraph about the window, or empty text when nothing
    // goes with it.
    static QString removalParagraph(const LxDocument &document, const PopWindow &window);
    static QString questionTitle();

    // Takes the window's name out of the actions of every item the document
    // lists (the window's own items are no longer listed once it is out):
    // out of every pop-up window action, and the actions left naming no
    // window out of their lists, with every pop-image action that shows a
    // picture in it. What was taken stays here.
    void takeOut(LxDocument &document, const QString &windowName);
    // Puts back, in the opposite order, what takeOut took.
    void putBack();
    // The items whose actions were changed.
    QList<const QGraphicsItem *> items() const;
    // Visits the files of the actions taken out and not put back yet.
    void walkFilePaths(FilePathWalk &walk) const;

private:
    struct NamesTaken
    {
        WidgetItem *item;
        LxActPopupWnd *action;
        int row; // where the name stood in the action's list
        QString name;
    };
    struct ActionTaken
    {
        WidgetItem *item;
        LxAction *action; // owned while taken out
        int row;
    };

    QList<NamesTaken> m_names;
    QList<ActionTaken> m_actions;
};
