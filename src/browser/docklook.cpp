#include "browser/docklook.h"

#include "browser/listtable.h"

#include <QDockWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionDockWidget>

namespace DockLook {

const QLatin1String titleButtons("QDockWidget { titlebar-close-icon: url(:/Widget/dock-close.png); "
                                 "titlebar-normal-icon: url(:/Widget/dock-float.png); }\n");

void giveTitleRoom(QDockWidget *dock)
{
    initBrowserResources();
    dock->ensurePolished();
    QStyle *style = dock->style();
    const QFontMetrics metrics(dock->font());
    QStyleOptionDockWidget option;
    option.initFrom(dock);
    option.title = dock->windowTitle();
    option.closable = dock->features().testFlag(QDockWidget::DockWidgetClosable);
    option.floatable = dock->features().testFlag(QDockWidget::DockWidgetFloatable);
    option.movable = dock->features().testFlag(QDockWidget::DockWidgetMovable);
    const int frame = style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, dock);
    const int margin = style->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock);
    const int width = dock->minimumWidth();
    option.rect = QRect(frame, frame, width - 2 * frame, metrics.height() + 2 * margin);
    const int room = style->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, dock).width();
    const int needed = metrics.horizontalAdvance(option.title);
    if (needed > room)
        dock->setMinimumWidth(width + needed - room);
}

namespace {

// Gives a dock its floating heights while it is a window of its own, and
// takes them away as soon as it is hidden. A dock docked again is hidden and
// shown anew, and the main window lays itself out as it shows, before the
// dock hears of it (topLevelChanged comes later): with its floating least
// height still set, it would stretch the window past a short screen.
class FloatingHeights : public QObject
{
public:
    explicit FloatingHeights(QDockWidget *dock)
        : QObject(dock)
        , m_dock(dock)
        , m_least(dock->minimumHeight())
        , m_most(dock->maximumHeight())
    {
        dock->installEventFilter(this);
        QObject::connect(dock, &QDockWidget::topLevelChanged, this, [this] { fit(m_dock->isWindow()); });
        fit(dock->isWindow());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Hidden, it may be on its way back into the window.
        if (watched == m_dock && event->type() == QEvent::Hide)
            fit(false);
        else if (watched == m_dock && event->type() == QEvent::Show)
            fit(m_dock->isWindow());
        return false;
    }

private:
    void fit(bool floating)
    {
        m_dock->setMinimumHeight(floating ? m_least : 0);
        m_dock->setMaximumHeight(floating ? m_most : QWIDGETSIZE_MAX);
    }

    QDockWidget *m_dock;
    int m_least;
    int m_most;
};

} // namespace

void limitHeightWhenFloating(QDockWidget *dock)
{
    new FloatingHeights(dock);
}

} // namespace DockLook
