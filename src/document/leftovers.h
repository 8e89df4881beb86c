// What the program makes for a moment beside the author's files (a file being
// written, a tour being built, an earlier tour set aside) carries in its name
// a stamp of the process that made it, so that a later run can tell what a
// killed process left from what a running one is still working on.
#pragma once

#include <QString>
#include <QStringList>

struct FileStamp;
struct MadeStamp;

// This process's stamp, "<machine>-<process id>-<start>": the machine as
// eight hexadecimal digits, the process's id and the moment it started, in
// the system's clock ticks since the machine started. Letters, digits and
// '-' only.
QString processStamp();

// Whether a name made as prefix + processStamp() + "-" + hexadecimal digits
// + suffix was made by a process of this machine that has ended, so that
// what it left is no one's work any more. False for this process, for a
// process still running, for one of another machine, when the system does
// not say, and for a name of another form (one that an earlier version of
// the program made without a stamp among them).
bool madeByEndedProcess(const QString &name, const QString &prefix, const QString &suffix = QString());

// A record, in the configuration folder, of the files a run makes among the
// author's (a project's files copied into another folder) as it makes them,
// so that what a run killed on the way made is removed by the next process
// (tidyAfterKilledRuns). Nothing else is removed: a file recorded goes only
// while it is still the very file the run made (MadeStamp), a folder only
// while empty, and nothing at all once the file the run worked towards (the
// project file it was to save) may have been written, under whatever name it
// has now, since the files are that file's then; nor where the record is
// damaged. The record goes once the run is over (end()), at the latest with
// this object: a run that ends removes or keeps its files itself. Where the
// configuration folder takes no record, the run goes on without one.
class MadeFilesRecord
{
public:
    MadeFilesRecord();
    ~MadeFilesRecord();
    MadeFilesRecord(const MadeFilesRecord &) = delete;
    MadeFilesRecord &operator=(const MadeFilesRecord &) = delete;

    // The file the run works towards, to be told before anything is made.
    void setWorkFile(const QString &path);
    // Before a folder is made.
    void folderToMake(const QString &folder);
    // Before a file is written (writeFileAtomically) into folder, where its
    // unfinished write would lie.
    void writingInto(const QString &folder);
    // Once a new file took the name path (ReplacementChecks::placed).
    void fileMade(const QString &path, const MadeStamp &made);
    // Once the file worked towards is whole, just before it takes its name
    // (ReplacementChecks::whole): from then on the work may be done.
    void workFileWhole(const FileStamp &made);
    // The run is over: the record goes now, and nothing more is recorded.
    void end();

private:
    void note(const QByteArray &line);
    void write(const QByteArray &line);

    QString m_folder;
    QString m_path;
    QString m_workPath;
    QByteArray m_workLine;
    int m_handle = -1;
    bool m_refused = false;
};

// Removes what the runs of processes of this machine that have ended
// recorded (MadeFilesRecord) and left: at start-up, and before a project is
// opened or saved or its files are copied. Records of runs still going on
// stay.
void tidyAfterKilledRuns();
