// Where the main window's docks stand, shown or not, kept in the settings
// store: one subgroup per dock with its position, size, floating and visible
// flags, and a default for each when nothing is stored yet.
#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

class QDockWidget;
class QSettings;
class QWidget;

class DockLayout
{
public:
    struct Placement
    {
        QPoint position;
        QSize size;
        bool floating = false;
        bool visible = true;
    };

    // Docks are restored and saved in the order they were added.
    void addDock(const QString &key, QDockWidget *dock, const Placement &defaults);

    QList<QDockWidget *> docks() const;

    // Both work inside the group the caller has opened.
    void restore(QSettings &settings) const;
    // The same for one dock, added after the others were restored.
    void restoreDock(QSettings &settings, QDockWidget *dock) const;
    void save(QSettings &settings) const;

    // The window-wide geometry keys, shared with the docks' own: every
    // window, dock and dialog whose place the settings keep is restored
    // through restoreGeometry and stored through storeGeometry.
    static void restoreGeometry(QSettings &settings, QWidget *widget, const QPoint &fallbackPosition,
                                const QSize &fallbackSize);
    static void storeGeometry(QSettings &settings, const QPoint &position, const QSize &size);

    // Puts a window at a position and in a size kept from an earlier run
    // (a dock inside its window takes them as they are), as far as the
    // screens there are now allow: on the screen that holds most of it, or,
    // where none does, on the one its parent window opens on (else the
    // primary one), moved, and narrowed and shortened no further than its
    // least size, until its frame lies within that screen's room for windows.
    static void placeOnScreen(QWidget *widget, const QPoint &position, const QSize &size);

private:
    struct Entry
    {
        QString key;
        QPointer<QDockWidget> dock;
        Placement defaults;
    };
    static void restoreEntry(QSettings &settings, const Entry &entry);
    QList<Entry> m_entries;
};
