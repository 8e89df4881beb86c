// The user's language, default folders and file-dialog filters, kept in the
// settings store; one object for the whole application.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class UserPreferences
{
public:
    // The one object, created (and read from the store) on first use.
    static UserPreferences *instance();
    // Writes the preferences back and deletes the object; the next instance()
    // reads the store afresh. Returns false when the store could not be written.
    static bool destroyInstance();

    UserPreferences();
    // Writes the stored fields back to the store (see save()).
    ~UserPreferences();

    // Sets the stored keys whose fields changed since they were read, and
    // those the store lacked then and still lacks, to their fields' text, and
    // writes the store to disk; false when the file could not be written.
    bool save() const;

    // The extensions a file dialog's filter offers, in lower case and each
    // once: "Sound Files (*.mp3)" gives "mp3"; a pattern that is no
    // extension ("*") gives none.
    static QStringList filterSuffixes(const QString &filter);

    QString language;
    QString WorkSpace;
    QString Resources;
    QString Output;
    QString ImportPano;
    QString ImageFilter;
    QString FlashFilter;
    QString VideoFilter;
    QString ImportSound;
    QString SoundFilter;
    // The executable's folder; not stored.
    QString applicationFolder;

private:
    void writeToStore() const;

    // The stored fields' values as read, by their keys in the store, and the
    // keys the store did not have then.
    QHash<QString, QString> m_valuesRead;
    QSet<QString> m_keysMissing;

    Q_DISABLE_COPY(UserPreferences)
};
