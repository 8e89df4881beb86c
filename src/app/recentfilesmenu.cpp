#include "app/recentfilesmenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>
#include <QSettings>

#include <algorithm>

namespace {

const char settingsGroup[] = "recentFiles";

QString settingsKey(int position)
{
    return QStringLiteral("file%1").arg(position);
}

// The entries stored in the group, up to the first empty key.
QStringList storedFiles(const QSettings &settings, int maxCount)
{
    QStringList files;
    for (int i = 0; i < maxCount; ++i) {
        const QString path = settings.value(settingsKey(i)).toString();
        if (path.isEmpty())
            break;
        files.append(path);
    }
    return files;
}

// The folders a file lies in, from the top.
QStringList foldersOf(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The last count folders of the list.
QString lastFolders(const QStringList &folders, qsizetype count)
{
    return folders.mid(std::max<qsizetype>(0, folders.size() - count)).join(QLatin1Char('/'));
}

// The last count folders as shown: the first of them, which tells the
// file apart, and the one that holds it, with the ones between left out;
// all of them from the top where that is what it takes.
QString shownFolders(const QStringList &folders, qsizetype count)
{
    const bool whole = count >= folders.size();
    QStringList shown = folders.mid(whole ? 0 : folders.size() - count);
    if (shown.size() > 2)
        shown = QStringList{shown.first(), QStringLiteral("\u2026"), shown.last()};
    return QDir::toNativeSeparators((whole ? QStringLiteral("/") : QString()) + shown.join(QLatin1Char('/')));
}

} // namespace

QString RecentFilesMenu::ShownName::text() const
{
    return folder.isEmpty() ? fileName : tr("%1 (%2)").arg(fileName, folder);
}

QList<RecentFilesMenu::ShownName> RecentFilesMenu::shownNames(const QStringList &paths)
{
    QList<ShownName> names;
    QList<QStringList> folders;
    for (const QString &path : paths) {
        names.append({QFileInfo(path).fileName(), QString()});
        folders.append(foldersOf(path));
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QList<qsizetype> namesakes;
        for (qsizetype j = 0; j < paths.size(); ++j) {
            if (j != i && names.at(j).fileName == names.at(i).fileName)
                namesakes.append(j);
        }
        if (namesakes.isEmpty())
            continue;
        // As many folders as it takes for no namesake to lie in folders of
        // the same names; the whole folder where none does.
        qsizetype count = 1;
        for (; count < folders.at(i).size(); ++count) {
            const QString mine = lastFolders(folders.at(i), count);
            const bool apart = std::none_of(namesakes.cbegin(), namesakes.cend(), [&](qsizetype j) {
                return lastFolders(folders.at(j), count) == mine;
            });
            if (apart)
                break;
        }
        names[i].folder = shownFolders(folders.at(i), count);
    }
    return names;
}

RecentFilesMenu::RecentFilesMenu(const QString &title, QWidget *parent)
    : QMenu(title, parent)
{
    QPalette shades = palette();
    shades.setColor(QPalette::Active, QPalette::ButtonText, Qt::white);
    shades.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
    setPalette(shades);

    connect(this, &QMenu::triggered, this, &RecentFilesMenu::menuTriggered);
    updateRecentFileActions();
}

RecentFilesMenu::~RecentFilesMenu() = default;

void RecentFilesMenu::setMaxCount(int count)
{
    m_maxCount = count;
    updateRecentFileActions();
}

void RecentFilesMenu::setFormat(const QString &format)
{
    if (format == m_format)
        return;
    m_format = format;
    updateRecentFileActions();
}

void RecentFilesMenu::addRecentFile(const QString &fileName)
{
    m_files.removeAll(fileName);
    m_files.prepend(fileName);
    m_addedFiles.removeAll(fileName);
    m_addedFiles.append(fileName);
    while (m_files.size() > m_maxCount)
        m_files.removeLast();
    updateRecentFileActions();
}

// Matched by the whole path: two projects of the same name in different
// folders are different entries, and a repeated request drops nothing more.
void RecentFilesMenu::removeRecentFile(const QString &fileName)
{
    m_files.removeAll(fileName);
    m_addedFiles.removeAll(fileName);
    updateRecentFileActions();
}

void RecentFilesMenu::clearMenu()
{
    m_files.clear();
    m_addedFiles.clear();
    updateRecentFileActions();
}

void RecentFilesMenu::menuTriggered(QAction *action)
{
    const QVariant path = action->data();
    if (path.isValid())
        emit recentFileTriggered(path.toString());
}

void RecentFilesMenu::updateRecentFileActions()
{
    const int shown = qMin(int(m_files.size()), m_maxCount);
    // Later, not now: the list may change while one of these actions is
    // still delivering its trigger.
    const QList<QAction *> old = actions();
    for (QAction *action : old) {
        removeAction(action);
        action->deleteLater();
    }
    const QList<ShownName> names = shownNames(m_files.mid(0, shown));
    for (int i = 0; i < shown; ++i) {
        QString text = m_format;
        text.replace(QLatin1String("%d"), QString::number(i + 1));
        text.replace(QLatin1String("%s"), names.at(i).text());
        QAction *entry = addAction(text);
        entry->setData(m_files.at(i));
    }
    addSeparator();
    QAction *clearAction = addAction(QIcon(QStringLiteral(":/ToolBar/clear.png")), tr("Clear Menu"));
    connect(clearAction, &QAction::triggered, this, &RecentFilesMenu::clearMenu);
    setEnabled(shown > 0);
}

void RecentFilesMenu::saveSettings(QSettings &settings)
{
    settings.beginGroup(QLatin1String(settingsGroup));
    // Another instance may have stored its list since this one read it: the
    // files it added join the ones added here, and those it dropped go
    // unless they were opened here again.
    const QStringList stored = storedFiles(settings, m_maxCount);
    QStringList files;
    for (const QString &path : std::as_const(m_files)) {
        if (m_addedFiles.contains(path))
            files << path;
    }
    for (const QString &path : stored) {
        if (!m_filesRead.contains(path) && !files.contains(path))
            files << path;
    }
    for (const QString &path : std::as_const(m_files)) {
        if (!files.contains(path) && (stored.contains(path) || !m_filesRead.contains(path)))
            files << path;
    }
    while (files.size() > m_maxCount)
        files.removeLast();
    for (int i = 0; i < m_maxCount; ++i)
        settings.setValue(settingsKey(i), i < files.size() ? files.at(i) : QString());
    settings.endGroup();
    m_files = files;
    m_filesRead = files;
    m_addedFiles.clear();
    updateRecentFileActions();
}

void RecentFilesMenu::loadSettings(QSettings &settings)
{
    settings.beginGroup(QLatin1String(settingsGroup));
    const QStringList stored = storedFiles(settings, m_maxCount);
    settings.endGroup();
    m_files.append(stored);
    m_filesRead = stored;
    updateRecentFileActions();
}
