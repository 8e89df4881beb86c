// A project's copy into another folder (ProjectCopy::copy), run on a thread
// of its own so that the windows go on painting, with its progress in a
// dialog whose Cancel stops it. Until the dialog shows, the windows take no
// input: what the author does then waits for the copy's end, as it would
// for a busy window.
#pragma once

class ProjectCopy;
class QProgressDialog;
class QString;

class ProjectCopyRun
{
public:
    enum class Result { Copied, Failed, Cancelled };

    // The dialog's range is taken for the share of the bytes copied, 0 to
    // 100; it shows itself as a progress dialog does, after its minimum
    // duration.
    ProjectCopyRun(ProjectCopy &copy, QProgressDialog &progress);

    // Copies. The dialog is given 0, then the share copied as it grows, up
    // to 100 once the copy is whole. Failed: error says why, and what the
    // copy made is removed. Cancelled (at whatever point the copy had
    // reached when the author's Cancel was seen, its end too): what it made
    // is removed.
    Result run(QString *error);
    // After a failed or cancelled run: whether a file it made could not be
    // removed, and lies where it was copied.
    bool leftCopies() const { return m_leftCopies; }

private:
    ProjectCopy &m_copy;
    QProgressDialog &m_progress;
    bool m_leftCopies = false;
};
