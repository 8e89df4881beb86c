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

    // The window-wide geometry keys, shared with the docks' own.
    static QPoint storedPosition(QSettings &settings, const QPoint &fallback);
    static QSize storedSize(QSettings &settings, const QSize &fallback);
    static void storeGeometry(QSettings &settings, const QPoint &position, const QSize &size);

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
