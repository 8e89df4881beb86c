/*
 * Small helpers for placing a dialog, reading a whole number from a text field and resolving a
 * path against a project folder; none keeps state.
 */
#include "properties/actiondialogsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <cmath>
#include <limits>

void centreOnPrimaryScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize desktop = screen->virtualGeometry().size();
    window->move((desktop.width() - window->width()) / 2, (desktop.height() - window->height()) / 2);
}

int timeFieldValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Rejecting NaN, infinity and out-of-range values first keeps the cast below defined; it
    // truncates, so "2.9" gives 2.
    if (!ok || !std::isfinite(value) || value < 0 || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

QString pathInProject(const QString &projectFolder, const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).isAbsolute())
        return path;
    // Without a folder, a relative path has no base, so the result is empty.
    return projectFolder.isEmpty() ? QString() : QDir(projectFolder).absoluteFilePath(path);
}
