#include "browser/docklook.h"

#include "browser/listtable.h"

#include <QDockWidget>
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

void limitHeightWhenFloating(QDockWidget *dock)
{
    const int floatingMinimum = dock->minimumHeight();
    const int floatingMaximum = dock->maximumHeight();
    const auto fit = [dock, floatingMinimum, floatingMaximum](bool floating) {
        dock->setMinimumHeight(floating ? floatingMinimum : 0);
        dock->setMaximumHeight(floating ? floatingMaximum : QWIDGETSIZE_MAX);
    };
    QObject::connect(dock, &QDockWidget::topLevelChanged, dock, fit);
    fit(dock->isFloating());
}

} // namespace DockLook
