// The File menu's list of recently used project files, most recent first,
// kept in the settings store between runs.
#pragma once

#include <QMenu>
#include <QStringList>

class QAction;
class QSettings;

class RecentFilesMenu : public QMenu
{
    Q_OBJECT
    Q_PROPERTY(int maxCount READ maxCount WRITE setMaxCount)
    Q_PROPERTY(QString format READ format WRITE setFormat)

public:
    RecentFilesMenu(const QString &title, QWidget *parent = nullptr);
    ~RecentFilesMenu() override;

    // How an entry is named: by its file's name, and where another entry
    // has a file of the same name, by as much of its folder as tells the
    // two apart ("Tours/Shop" beside "stick/Shop"; "stick/…/Shop" where the
    // folders part further up). The folder is empty where the name alone
    // tells the entry apart.
    struct ShownName
    {
        QString fileName;
        QString folder;
        // The name with its folder: "Shop.lx (Tours/Shop)".
        QString text() const;
    };
    // The names of the paths, in their order, each told apart from the others.
    static QList<ShownName> shownNames(const QStringList &paths);

    int maxCount() const { return m_maxCount; }
    // "%d" stands for the entry's number, "%s" for its name (see ShownName).
    QString format() const { return m_format; }
    void setFormat(const QString &format);

    // Full paths, most recent first.
    QStringList files() const { return m_files; }

    // Writes the list into the group "recentFiles", one key "file0",
    // "file1", ... per position up to maxCount; unused keys get empty text.
    // What the group holds by then (another instance's list) is merged in:
    // files added here first, then those it added, then the rest; the
    // menu shows the merged list.
    void saveSettings(QSettings &settings);
    // Appends the stored entries, up to the first empty key.
    void loadSettings(QSettings &settings);

public slots:
    // Shows the surplus entries no longer; the list keeps them until the
    // next addition.
    void setMaxCount(int count);
    // Puts the path at the front, once, and trims the list to maxCount.
    void addRecentFile(const QString &fileName);
    // Drops the entry with exactly this path; nothing when it is not listed.
    void removeRecentFile(const QString &fileName);
    void clearMenu();

signals:
    // An entry was chosen; carries its full path.
    void recentFileTriggered(const QString &filename);

private slots:
    void menuTriggered(QAction *action);
    void updateRecentFileActions();

private:
    int m_maxCount = 5;
    QString m_format = QStringLiteral("%d %s");
    QStringList m_files;
    // The list as last read from or written to the settings, and the files
    // added since.
    QStringList m_filesRead;
    QStringList m_addedFiles;
};
