// The user's language, default folders and file-dialog filters, kept in the
// settings store; one object for the whole application.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class UserPreferences
{
public:
    // The one object, created (and read from the store) on first use. It
    // lasts as long as anyone holds it: a worker reading it while the
    // program's thread lets go of it reads it whole.
    static std::shared_ptr<UserPreferences> instance();
    // Writes the preferences back and lets go of the object; the next
    // instance() on the program's thread reads the store afresh, while the
    // other threads (a run's workers still at work) go on with the object
    // let go and never read the store, which that thread writes. Returns
    // false when the store could not be written.
    static bool destroyInstance();

    UserPreferences();
    // Writes nothing: destroyInstance() writes the store, on the program's
    // thread, whichever thread lets go of the object last.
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
