// A folder no one may write, root included, as on a read-only medium or
// share: the test function runs again, alone, in a process of its own with a
// private mount namespace, where the folder is mounted read-only over itself.
// Nothing outside that process sees the change.
//
//     void TestX::readOnlyProject()
//     {
//         if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
//             TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("readOnlyProject");
//             return;
//         }
//         ... make the folder ...
//         const TestSupport::ReadOnlyFolder readOnly(folder);
//         QVERIFY2(readOnly.isSet(), qPrintable(readOnly.error()));
//         ...
//     }
#pragma once

#include <QString>

namespace TestSupport {

class ReadOnlyFolder
{
public:
    // Inside the private mount namespace only: mounts the folder read-only
    // over itself for as long as this lives.
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isSet() const { return m_set; }
    QString error() const { return m_error; }

    // Whether this process is the run in a private mount namespace.
    static bool inPrivateMounts();
    // Runs the test function of this executable again there (the current
    // row of its table alone), its output this process's, and fails the current test when that run fails; skips it,
    // saying why, when the system starts no process in a private mount
    // namespace.
    static void runAgainInPrivateMounts(const char *testFunction);

private:
    QByteArray m_folder;
    bool m_set = false;
    QString m_error;
};

} // namespace TestSupport
