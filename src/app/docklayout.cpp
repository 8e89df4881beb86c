/*
 * Moves dock geometry between widgets and the settings store. Each registered dock has a subgroup
 * under its key, inside the group the caller opened; restoreEntry() reads it and save() writes it.
 * Positions and sizes read back pass through placeOnScreen(), which fits windows to the present
 * screens and leaves docked widgets to their window. Docks are held by guarded pointers, so one
 * destroyed meanwhile is skipped.
 */
#include "app/docklayout.h"

#include "document/uiservices.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>

namespace {

// These names are in the stored settings: after a renaming, the old values are no longer found and
// the defaults apply.
const char positionKey[] = "Position";
const char sizeKey[] = "Size";
const char floatingKey[] = "Floating";
const char visibleKey[] = "Visible";

} // namespace

void DockLayout::addDock(const QString &key, QDockWidget *dock, const Placement &defaults)
{
    // Keys are not compared: two docks under one key would share a subgroup, and the one added
    // later would overwrite the other's values on saving.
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

void DockLayout::restoreGeometry(QSettings &settings, QWidget *widget, const QPoint &fallbackPosition,
                                 const QSize &fallbackSize)
{
    // Each key falls back on its own, so a stored position can be combined with the default size.
    placeOnScreen(widget, settings.value(QLatin1String(positionKey), fallbackPosition).toPoint(),
                  settings.value(QLatin1String(sizeKey), fallbackSize).toSize());
}

void DockLayout::placeOnScreen(QWidget *widget, const QPoint &position, const QSize &size)
{
    if (!widget->isWindow()) {
        // Docked, the window lays it out.
        widget->move(position);
        widget->resize(size);
        return;
    }
    // The frame around the window once it has been shown; before that, the
    // room a title bar may take.
    QMargins frame;
    if (const QWindow *handle = widget->windowHandle())
        frame = handle->frameMargins();
    if (frame.isNull())
        frame = QMargins(0, UiServices::titleBarRoom, 0, 0);
    const QSize least = widget->minimumSize();
    const QSize most = widget->maximumSize();
    const QSize wanted = size.expandedTo(least).boundedTo(most);
    // move() places a window by its frame's corner while resize() leaves the frame out, so the
    // frame is added to the size only.
    const QRect framed(position, wanted.grownBy(frame));

    const QScreen *chosen = nullptr;
    qint64 mostShown = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(framed);
        // Computed in 64 bits, as the product of two int sides may overflow. On equal areas the
        // screen listed first wins.
        const qint64 area = qint64(shown.width()) * shown.height();
        if (!shown.isEmpty() && area > mostShown) {
            mostShown = area;
            chosen = screen;
        }
    }
    if (!chosen) {
        const QWidget *parent = widget->parentWidget();
        chosen = parent ? parent->window()->screen() : QGuiApplication::primaryScreen();
    }
    // With no screen at all there is nothing to fit to.
    if (!chosen) {
        widget->move(position);
        widget->resize(wanted);
        return;
    }
    const QRect room = chosen->availableGeometry();
    // The least size is applied last and so wins over the screen's room. With a room of 1920 x
    // 1080 and a frame of 30 on top, a wanted 800 x 1200 becomes 800 x 1050, or 1080 high with its
    // frame.
    const QSize fitted = wanted.boundedTo(room.size().shrunkBy(frame)).expandedTo(least);
    const QSize outer = fitted.grownBy(frame);
    // Its top left corner, with the title bar, stays on the screen however
    // large its least size.
    const int x = std::max(room.left(), std::min(position.x(), room.right() + 1 - outer.width()));
    // QRect::bottom() is the last row inside, hence the + 1. In a room from 0 to 1079, a frame 400
    // high wanted at 900 moves up to 680. The outer max() lets the top edge win when the frame is
    // higher than the room.
    const int y = std::max(room.top(), std::min(position.y(), room.bottom() + 1 - outer.height()));
    widget->move(x, y);
    widget->resize(fitted);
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
        // A dock that was not added matches no entry, and nothing happens.
        if (entry.dock == dock)
            restoreEntry(settings, entry);
    }
}

void DockLayout::restoreEntry(QSettings &settings, const Entry &entry)
{
    // Left before beginGroup(), so that each group opened here is closed again.
    if (!entry.dock)
        return;
    settings.beginGroup(entry.key);
    // Floated before it is placed: floating a dock lets the window system
    // choose its place, which a dock made after the window showed would keep.
    entry.dock->setFloating(settings.value(QLatin1String(floatingKey), entry.defaults.floating).toBool());
    restoreGeometry(settings, entry.dock, entry.defaults.position, entry.defaults.size);
    // Shown or hidden last, once its place and size are set.
    entry.dock->setVisible(settings.value(QLatin1String(visibleKey), entry.defaults.visible).toBool());
    settings.endGroup();
}

void DockLayout::save(QSettings &settings) const
{
    for (const Entry &entry : m_entries) {
        // A destroyed dock writes nothing, so what was stored for it earlier stays.
        if (!entry.dock)
            continue;
        settings.beginGroup(entry.key);
        // pos() includes the frame and size() does not, the same measures that placeOnScreen()
        // takes.
        storeGeometry(settings, entry.dock->pos(), entry.dock->size());
        settings.setValue(QLatin1String(floatingKey), entry.dock->isFloating());
        // Shown or hidden by the author, also while the window itself is not
        // on screen.
        settings.setValue(QLatin1String(visibleKey), !entry.dock->isHidden());
        settings.endGroup();
    }
}
