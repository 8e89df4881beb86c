#include "app/docklayout.h"

#include <QDockWidget>
#include <QSettings>

namespace {

const char positionKey[] = "Position";
const char sizeKey[] = "Size";
const char floatingKey[] = "Floating";
const char visibleKey[] = "Visible";

} // namespace

void DockLayout::addDock(const QString &key, QDockWidget *dock, const Placement &defaults)
{
    m_entries.append({key, dock, defaults});
}

QList<QDockWidget *> DockLayout::docks() const
{
    QList<QDockWidget *> result;
    for (const Entry &entry : m_entries) {
        if (entry.dock)
            result.append(entry.dock);
    }
    return result;
}

QPoint DockLayout::storedPosition(QSettings &settings, const QPoint &fallback)
{
    return settings.value(QLatin1String(positionKey), fallback).toPoint();
}

QSize DockLayout::storedSize(QSettings &settings, const QSize &fallback)
{
    return settings.value(QLatin1String(sizeKey), fallback).toSize();
}

void DockLayout::storeGeometry(QSettings &settings, const QPoint &position, const QSize &size)
{
    settings.setValue(QLatin1String(positionKey), position);
    settings.setValue(QLatin1String(sizeKey), size);
}

void DockLayout::restore(QSettings &settings) const
{
    for (const Entry &entry : m_entries)
        restoreEntry(settings, entry);
}

void DockLayout::restoreDock(QSettings &settings, QDockWidget *dock) const
{
    for (const Entry &entry : m_entries) {
        if (entry.dock == dock)
            restoreEntry(settings, entry);
    }
}

void DockLayout::restoreEntry(QSettings &settings, const Entry &entry)
{
    if (!entry.dock)
        return;
    settings.beginGroup(entry.key);
    // Floated before it is placed: floating a dock lets the window system
    // choose its place, which a dock made after the window showed would keep.
    entry.dock->setFloating(settings.value(QLatin1String(floatingKey), entry.defaults.floating).toBool());
    entry.dock->move(storedPosition(settings, entry.defaults.position));
    entry.dock->resize(storedSize(settings, entry.defaults.size));
    entry.dock->setVisible(settings.value(QLatin1String(visibleKey), entry.defaults.visible).toBool());
    settings.endGroup();
}

void DockLayout::save(QSettings &settings) const
{
    for (const Entry &entry : m_entries) {
        if (!entry.dock)
            continue;
        settings.beginGroup(entry.key);
        storeGeometry(settings, entry.dock->pos(), entry.dock->size());
        settings.setValue(QLatin1String(floatingKey), entry.dock->isFloating());
        // Shown or hidden by the author, also while the window itself is not
        // on screen.
        settings.setValue(QLatin1String(visibleKey), !entry.dock->isHidden());
        settings.endGroup();
    }
}
