/*
 * Checks the helpers that clean file names, turn colours into text and back, replace files in one
 * step and make folders inside a root. A replacement is written to a hidden .skyloom-*.part file
 * in the target's folder and then takes the target's name, so the tests look at three things after
 * a write: the content, the permissions or owner, and what else lies in the folder. Failures are
 * provoked by file size limits, refused system calls, links and mounts. Two tests run themselves
 * again in another process, and the cases that need root are skipped without it.
 */
#include "document/atomicwrite.h"
#include "document/colortext.h"
#include "document/sanitizedfilename.h"
#include "filesizelimit.h"
#include "killedrun.h"
#include "mountedfolder.h"
#include "readonlyfolder.h"
#include "refusedsystemcalls.h"
#include "testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names begin with a dot, so they are not listed without QDir::Hidden.
QStringList unfinishedWrites(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".skyloom-*.part")}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestSharedHelpers : public QObject
{
    Q_OBJECT

private slots:
    void sanitizedFileName_data();
    void sanitizedFileName();
    void colorFromText_data();
    void colorFromText();
    void colorToTextReadsBack();
    void atomicWriteReplacesWholeFile();
    void abandonedWriteKeepsOldFile();
    void replacementIsCheckedLast();
    void refusedWriteKeepsOldFile_data();
    void refusedWriteKeepsOldFile();
    void unwritablePathIsReported();
    void atomicWriteGoesThroughNoLink_data();
    void atomicWriteGoesThroughNoLink();
    void atomicWriteKeepsPermissions();
    void atomicWriteShowsNoOneMore();
    void atomicWriteKeepsOwner();
    void atomicWriteWherePermissionsStay_data();
    void atomicWriteWherePermissionsStay();
    void atomicWriteOnFat();
    void killedWriteLeavesNothingForLong();
    void folderMadeInsideStaysInside_data();
    void folderMadeInsideStaysInside();
    void goneFolderIsNotMadeAgain();
};

void TestSharedHelpers::sanitizedFileName_data()
{
    QTest::addColumn<QString>("name");
    // Bytes the caller will add to the name; they are taken off the 255 that a name may have.
    QTest::addColumn<int>("reservedBytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Hall 1.jpg" << 0 << "Hall 1.jpg";
    QTest::newRow("inner dots kept") << "scene.final.png" << 0 << "scene.final.png";
    QTest::newRow("empty stays empty") << "" << 0 << "";
    // Slashes become "_", which gives ".._.._x"; each run of dots shrinks to one, which gives
    // "._._x"; the leading dot becomes "_", which gives "__._x".
    QTest::newRow("climbing out") << "../../x" << 0 << "__._x";
    QTest::newRow("backslashes") << "..\\x.png" << 0 << "__x.png";
    QTest::newRow("absolute") << "/etc/passwd" << 0 << "_etc_passwd";
    QTest::newRow("dot runs") << "a..png" << 0 << "a.png";
    // The run shrinks to a single dot, which then counts as a leading one.
    QTest::newRow("only dots") << ".." << 0 << "_";
    QTest::newRow("hidden") << ".profile" << 0 << "_profile";
    QTest::newRow("control characters") << QString::fromUtf8("a\tb\nc\x01") << 0 << "a_b_c_";
    QTest::newRow("non-latin kept") << QString::fromUtf8("大厅.jpg") << 0 << QString::fromUtf8("大厅.jpg");

    // What an XML description cannot name becomes "_" in the file's name too.
    const QString pair = QString::fromUtf8("\xf0\x9f\x8c\x84");
    // QChar is used for the odd code units here because they are not valid characters that could
    // be written in UTF-8 text.
    QTest::newRow("U+FFFE") << QString("a") + QChar(0xFFFE) + "b.jpg" << 0 << "a_b.jpg";
    QTest::newRow("U+FFFF") << QString("a") + QChar(0xFFFF) + ".jpg" << 0 << "a_.jpg";
    // This and the next row take the two halves of the pair above, 0xD83C and 0xDF04, one at a
    // time.
    QTest::newRow("lone high surrogate") << QString("a") + QChar(0xD83C) + "b" << 0 << "a_b";
    QTest::newRow("lone low surrogate") << QString(QChar(0xDF04)) + "b" << 0 << "_b";
    QTest::newRow("surrogate pair kept") << "a" + pair << 0 << "a" + pair;

    // Long names are cut before their suffix to fit 255 bytes with what the
    // caller adds; a character is never split.
    QTest::newRow("fits exactly") << QString(251, 'a') + ".jpg" << 0 << QString(251, 'a') + ".jpg";
    // 252 + 4 is 256 bytes, so one "a" goes and the suffix stays.
    QTest::newRow("one byte over") << QString(252, 'a') + ".jpg" << 0 << QString(251, 'a') + ".jpg";
    // 255 - 8 leaves 247 bytes, and 243 of them are left for the name before ".jpg".
    QTest::newRow("room for a prefix") << QString(250, 'a') + ".jpg" << 8 << QString(243, 'a') + ".jpg";
    // The suffix leaves 251 bytes; 83 characters take 249 and an 84th would not fit.
    QTest::newRow("CJK, three bytes each")
        << QString(90, QChar(0x5385)) + ".jpg" << 0 << QString(83, QChar(0x5385)) + ".jpg";
    QString pairs;
    for (int i = 0; i < 70; ++i)
        pairs += pair;
    // 63 characters take 252 of the 255 bytes. Each is two QChars long, hence 2 * 63.
    QTest::newRow("four-byte characters stay whole") << pairs << 0 << pairs.left(2 * 63);
    QTest::newRow("no suffix") << QString(300, 'b') << 5 << QString(250, 'b');
    // The text after the dot is too long to be kept as a suffix, so the end is cut like that of a
    // name without one: 2 + 253 bytes.
    QTest::newRow("long suffix is part of the name")
        << "x." + QString(300, 'c') << 0 << "x." + QString(253, 'c');
    // 255 - 4 - 4 leaves 247 bytes, which would end the name in the dot of ".bbb" and put it next
    // to that of ".jpg"; that dot is dropped as well.
    QTest::newRow("no dot run at the cut") << QString(246, 'a') + ".bbb.jpg" << 4 << QString(246, 'a') + ".jpg";
}

void TestSharedHelpers::sanitizedFileName()
{
    QFETCH(QString, name);
    QFETCH(int, reservedBytes);
    QFETCH(QString, expected);
    // The leading :: is needed, as the test method of the same name hides the function here.
    QCOMPARE(::sanitizedFileName(name, reservedBytes), expected);
}

void TestSharedHelpers::colorFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("four parts") << "255,228,251,245" << QColor(255, 228, 251, 245);
    // Missing parts count as 0, so a colour without alpha is fully transparent.
    QTest::newRow("alpha missing") << "10,20,30" << QColor(10, 20, 30, 0);
    QTest::newRow("empty") << "" << QColor(0, 0, 0, 0);
    QTest::newRow("clamped") << "300,-4,128,999" << QColor(255, 0, 128, 255);
    // A part that is no number becomes 0 and leaves the others in their places.
    QTest::newRow("not a number") << "red,20,x,40" << QColor(0, 20, 0, 40);
    QTest::newRow("extra parts ignored") << "1,2,3,4,5" << QColor(1, 2, 3, 4);
}

void TestSharedHelpers::colorFromText()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const QColor color = ::colorFromText(text);
    // Even empty text has to give a valid colour, black with alpha 0, and not the invalid
    // QColor().
    QVERIFY(color.isValid());
    QCOMPARE(color, expected);
}

void TestSharedHelpers::colorToTextReadsBack()
{
    const QColor color(1, 76, 169, 210);
    QCOMPARE(colorToText(color), QStringLiteral("1,76,169,210"));
    QCOMPARE(::colorFromText(colorToText(color)), color);
}

void TestSharedHelpers::atomicWriteReplacesWholeFile()
{
    QTemporaryDir dir;
    // Neither folder exists yet: without a root given, the write makes the missing ones.
    // goneFolderIsNotMadeAgain covers the opposite case.
    const QString path = dir.filePath(QStringLiteral("new/folder/file.txt"));
    QVERIFY(writeFileAtomically(path, QByteArray("first")));
    QVERIFY(writeFileAtomically(path, QByteArray("second")));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
}

// The check just before the new file takes the name sees what stands there
// then; a refusal keeps it and leaves nothing behind, and the stamp noted is
// the new file's.
void TestSharedHelpers::replacementIsCheckedLast()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QVERIFY(writeFileAtomically(path, QByteArray("old content")));
    // A failing QVERIFY returns early; the observer must not outlive path and replaced, which it
    // holds by reference.
    const auto cleanup = qScopeGuard([] { setReplacementObserver(nullptr); });
    // The observer writes to the same path itself, which calls it again. Setting this before the
    // inner write ends the recursion.
    bool replaced = false;
    setReplacementObserver([&path, &replaced](const QString &target, ReplacementMoment moment) {
        if (target != path || moment != ReplacementMoment::Written || replaced)
            return;
        replaced = true;
        QVERIFY(writeFileAtomically(path, QByteArray("another's")));
    });
    ReplacementChecks checks;
    QByteArray seen;
    // The content seen here tells when the check runs: "another's" means after the observer's
    // write, so nothing slips in between unnoticed. The reason set here ends up at the end of the
    // error.
    checks.beforeReplacing = [&path, &seen](QString *reason) {
        seen = TestSupport::readAll(path);
        *reason = QStringLiteral("changed meanwhile");
        return false;
    };
    const auto mine = [](QIODevice &device) { return device.write("mine") == 4; };
    QString error;
    QVERIFY(!writeFileAtomically(path, mine, &error, QString(), checks));
    QCOMPARE(seen, QByteArray("another's"));
    QVERIFY2(error.endsWith(QStringLiteral("changed meanwhile")), qPrintable(error));
    QCOMPARE(TestSupport::readAll(path), QByteArray("another's"));
    QCOMPARE(unfinishedWrites(dir.path()), QStringList());

    setReplacementObserver(nullptr);
    FileStamp written;
    // The same checks object is used again without the refusal, this time to collect the stamp.
    checks.beforeReplacing = nullptr;
    checks.written = &written;
    QVERIFY(writeFileAtomically(path, mine, nullptr, QString(), checks));
    QVERIFY(written.exists);
    QCOMPARE(written, FileStamp::of(path));
}

void TestSharedHelpers::abandonedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QVERIFY(writeFileAtomically(path, QByteArray("old content")));

    QString error;
    // The writer's false is enough to give up the new file, although its own write went well.
    const bool written = writeFileAtomically(
        path,
        [](QIODevice &device) {
            device.write("half of the new");
            return false;
        },
        &error);
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.txt")});
}

void TestSharedHelpers::refusedWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pieceSize");
    // Whether the writer reports a short write; if not, writeFileAtomically has to notice the
    // failure itself.
    QTest::addColumn<bool>("writerChecks");
    QTest::addColumn<int>("limit");

    // The system takes part of the file, then refuses the rest.
    QTest::newRow("small file, written when closed") << 3000 << 3000 << true << 1024;
    QTest::newRow("large file, written at once") << 100000 << 100000 << true << 40000;
    // The limit falls inside the second piece, between 30000 and 60000 bytes, and the writer still
    // returns true.
    QTest::newRow("pieces, a writer that looks at nothing") << 100000 << 30000 << false << 40000;
}

void TestSharedHelpers::refusedWriteKeepsOldFile()
{
    QFETCH(int, size);
    QFETCH(int, pieceSize);
    QFETCH(bool, writerChecks);
    QFETCH(int, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QVERIFY(writeFileAtomically(path, QByteArray("old content")));
    const QByteArray content(size, 'n');

    QString error;
    bool written = false;
    {
        // Lives in a block of its own, so that it covers the write and not the checks that follow.
        FileSizeLimit sizeLimit(limit);
        QVERIFY(sizeLimit.isSet());
        written = writeFileAtomically(
            path,
            [&](QIODevice &device) {
                bool whole = true;
                for (int at = 0; at < size; at += pieceSize) {
                    // The last piece may be shorter: with 100000 bytes in pieces of 30000 it has
                    // 10000.
                    const QByteArray piece = content.mid(at, pieceSize);
                    // The write stands before the && so that it is still called after an earlier
                    // piece has failed.
                    whole = device.write(piece) == piece.size() && whole;
                }
                return whole || !writerChecks;
            },
            &error);
    }
    QVERIFY(!written);
    // This is the system's own text for the error, so the cause must reach the message together
    // with the path.
    QVERIFY2(error.contains(QStringLiteral("File too large")), qPrintable(error));
    QVERIFY(error.contains(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.txt")});
}

void TestSharedHelpers::unwritablePathIsReported()
{
    QTemporaryDir dir;
    // A plain file where the folder should be.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QVERIFY(writeFileAtomically(blocker, QByteArray("x")));

    QString error;
    // The folder cannot be made because a file has its name; the error must name what is in the
    // way.
    QVERIFY(!writeFileAtomically(blocker + QStringLiteral("/file.txt"), QByteArray("y"), &error));
    QVERIFY(error.contains(QStringLiteral("blocker")));
}

void TestSharedHelpers::atomicWriteGoesThroughNoLink_data()
{
    QTest::addColumn<QString>("standing"); // what stands at the name written

    QTest::newRow("a link to a file") << "link";
    QTest::newRow("a link to nothing") << "dangling link";
    QTest::newRow("a second name of a file") << "hard link";
}

// What stands at the name is replaced by the new file; the file another name
// leads to stays as it was.
void TestSharedHelpers::atomicWriteGoesThroughNoLink()
{
    QFETCH(QString, standing);

    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("elsewhere/private.txt"));
    QVERIFY(writeFileAtomically(other, QByteArray("private")));
    const QString path = dir.filePath(QStringLiteral("project/picture.png"));
    // The link has to stand there before the write, so its folder is made by hand.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("project"))));
    // QFile::link makes symbolic links; the second name of the same file needs the system's
    // link().
    if (standing == QLatin1String("link"))
        QVERIFY(QFile::link(other, path));
    else if (standing == QLatin1String("dangling link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere/new.txt")), path));
    else
        QVERIFY(::link(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);

    QVERIFY(writeFileAtomically(path, QByteArray("drawn")));

    // The link itself must have given way to a plain file.
    QVERIFY(!QFileInfo(path).isSymLink());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("drawn"));
    // With the dangling link, a write that followed it would have made new.txt here.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("elsewhere"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("private.txt")});
    // With the hard link, writing into the existing file would have changed this one as well.
    QFile kept(other);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("private"));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("project"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("picture.png")});
}

void TestSharedHelpers::atomicWriteKeepsPermissions()
{
    QTemporaryDir dir;
    // A new file gets what the system gives a new file.
    const QString made = dir.filePath(QStringLiteral("made.txt"));
    // Made without the helper, to show which permissions the current umask gives a new file.
    QFile plain(made);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QVERIFY(writeFileAtomically(path, QByteArray("first")));
    QCOMPARE(QFileInfo(path).permissions(), QFileInfo(made).permissions());
    // A file replaced keeps its own.
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, own));
    QVERIFY(writeFileAtomically(path, QByteArray("second")));
    // Qt also reports the rights of the current user, who owns the file here; those two bits are
    // taken out before comparing.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), own);
}

// A private file's new content is never readable by others than the old
// one was, not even while it is written (nor, after a crash, left so).
void TestSharedHelpers::atomicWriteShowsNoOneMore()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("private.conf"));
    QVERIFY(writeFileAtomically(path, QByteArray("first")));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
    // New files are readable by all unless the system says otherwise.
    const mode_t oldMask = ::umask(022);
    // Starts with every bit set, so the check below fails if the unfinished file is not found.
    mode_t whileWritten = 0777;
    // The writer runs while the unfinished file exists, which is the one moment its permissions
    // can be read. Under umask 022 a file made the usual way would show 0644 here.
    const bool written = writeFileAtomically(path, [&dir, &whileWritten](QIODevice &device) {
        const QStringList parts = QDir(dir.path()).entryList({QStringLiteral(".skyloom-*.part")},
                                                             QDir::Files | QDir::Hidden);
        struct stat part = {};
        if (parts.size() == 1 && ::stat(QFile::encodeName(dir.filePath(parts.first())).constData(), &part) == 0)
            whileWritten = part.st_mode & 0777;
        return device.write("second") == 6;
    });
    ::umask(oldMask);
    // Checked after the umask is put back, since a failing QVERIFY would leave the test with the
    // changed one.
    QVERIFY(written);
    QCOMPARE(whileWritten & 077, mode_t(0));
    struct stat done = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &done) == 0);
    QCOMPARE(done.st_mode & 07777, mode_t(0600));
}

// Whoever writes it (an author working as root on another user's project),
// the file stays its owner's: he can go on saving it.
void TestSharedHelpers::atomicWriteKeepsOwner()
{
    if (::geteuid() != 0)
        QSKIP("Only root can make a file another user's.");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.lx"));
    QVERIFY(writeFileAtomically(path, QByteArray("first")));
    const QByteArray name = QFile::encodeName(path);
    const uid_t owner = 65534;
    const gid_t group = 65534;
    // Done after the first write, so that the second one, still run as root, meets a file with
    // another owner and group.
    QVERIFY(::chown(name.constData(), owner, group) == 0);
    QVERIFY(::chmod(name.constData(), 0640) == 0);

    QVERIFY(writeFileAtomically(path, QByteArray("second")));

    struct stat done = {};
    QVERIFY(::stat(name.constData(), &done) == 0);
    QCOMPARE(done.st_uid, owner);
    QCOMPARE(done.st_gid, group);
    // 07777 also takes in the setuid, setgid and sticky bits, none of which may appear.
    QCOMPARE(done.st_mode & 07777, mode_t(0640));
}

void TestSharedHelpers::atomicWriteWherePermissionsStay_data()
{
    // A set of flags, held as an int so that calls can be combined with |; 0 refuses nothing by
    // itself.
    QTest::addColumn<int>("refused"); // RefusedSystemCalls::Call
    QTest::addColumn<bool>("otherGroup"); // the old file's group is one the writer cannot give
    QTest::addColumn<int>("mode");        // the new file's

    const int mode = TestSupport::RefusedSystemCalls::ChangeMode;
    const int owner = TestSupport::RefusedSystemCalls::ChangeOwner;
    QTest::newRow("mode") << mode << false << 0640;
    QTest::newRow("mode and owner") << (mode | owner) << false << 0640;
    // The writer's own group must not read what the old file's group read.
    QTest::newRow("another group") << 0 << true << 0600;
    // 0640 loses its group part: the new file has the writer's group, whose members could not read
    // the old one through it.
    QTest::newRow("another group, no mode either") << (mode | owner) << true << 0600;
}

// Where the system keeps no permissions or owners (FAT, network and phone
// mounts), or the writer cannot give the old file's group, the file is
// written all the same, readable by no one more than before.
void TestSharedHelpers::atomicWriteWherePermissionsStay()
{
    QFETCH(int, refused);
    QFETCH(bool, otherGroup);
    QFETCH(int, mode);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.lx"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeFileAtomically(path, QByteArray("first")));
    QVERIFY(::chmod(name.constData(), 0640) == 0);
    gid_t group = ::getegid();
    if (otherGroup) {
        if (::geteuid() != 0)
            QSKIP("Only root can give a file a group of which it is no member.");
        group = 65534;
        // An owner of -1 leaves the owner as it is and changes the group alone.
        QVERIFY(::chown(name.constData(), uid_t(-1), group) == 0);
    }

    QString error;
    bool written = false;
    {
        // What root may do and an author outside the group may not.
        const TestSupport::RefusedSystemCalls system(
            refused | (otherGroup ? int(TestSupport::RefusedSystemCalls::ChangeOwner) : 0));
        // The refusals last for this one call, so the preparation above and the checks below work
        // normally.
        written = writeFileAtomically(path, QByteArray("second"), &error);
    }

    QVERIFY2(written, qPrintable(error));
    QCOMPARE(TestSupport::readAll(path), QByteArray("second"));
    struct stat done = {};
    QVERIFY(::stat(name.constData(), &done) == 0);
    QCOMPARE(done.st_mode & 07777, mode_t(mode));
    // With another group the new file must not have it, as giving it away was refused; otherwise
    // the group stays the same.
    QCOMPARE(done.st_gid == group, !otherGroup);
    QVERIFY(unfinishedWrites(dir.path()).isEmpty());
}

// On a FAT file system mounted through FUSE, where no permission can be
// changed, a file is written over again and again.
void TestSharedHelpers::atomicWriteOnFat()
{
    // The first run starts the test again in private mounts and returns; the rest of the body
    // belongs to that second run. The name passed has to match this method's.
    if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("atomicWriteOnFat");
        return;
    }
    QTemporaryDir dir;
    const QString stick = dir.filePath(QStringLiteral("stick"));
    // Declared after dir and so destroyed before it: the mount has to be gone before its folder is
    // removed.
    const TestSupport::MountedFolder mount(TestSupport::MountedFolder::FatImage, stick);
    // Where such a mount cannot be had the test is skipped, but one that should work and does not
    // is a failure.
    if (mount.unavailable())
        QSKIP(qPrintable(mount.error()));
    QVERIFY2(mount.isSet(), qPrintable(mount.error()));

    const QString project = stick + QStringLiteral("/Tour/Tour.lx");
    // The first round makes the file and its folder, the next two replace a file that is already
    // there.
    for (const char *content : {"first", "second", "third"}) {
        QString error;
        QVERIFY2(writeFileAtomically(project, QByteArray(content), &error), qPrintable(error));
        QCOMPARE(TestSupport::readAll(project), QByteArray(content));
    }
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int time = 0; time < 2; ++time) {
        QString error;
        QVERIFY2(writePictureAtomically(stick + QStringLiteral("/Tour/thumb.png"), picture, &error),
                 qPrintable(error));
    }
    // QDir sorts without regard to case, so "thumb.png" comes before "Tour.lx". Hidden files are
    // listed too, which would show an unfinished write.
    QCOMPARE(QDir(stick + QStringLiteral("/Tour")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("thumb.png"), QStringLiteral("Tour.lx")}));
}

// A save killed half-way leaves its unfinished file, hidden, until the next
// write into that folder removes it; what the program cannot tell for its
// own (a file of an earlier version, without a mark) stays.
void TestSharedHelpers::killedWriteLeavesNothingForLong()
{
    // True in the process started further down. It dies inside the writer, before the new file can
    // take the name Tour.lx.
    if (TestSupport::KilledRun::isThisRun()) {
        // The return type is written out because the body has no return statement to deduce bool
        // from.
        writeFileAtomically(TestSupport::KilledRun::folder() + QStringLiteral("/Tour.lx"), [](QIODevice &device) -> bool {
            device.write(QByteArray(100000, 'x'));
            TestSupport::KilledRun::killNow();
        });
        return;
    }
    QTemporaryDir dir;
    // Matches the pattern of unfinished files but was not made by the helper, so it has to survive
    // the clean-up.
    const QString unmarked = dir.filePath(QStringLiteral(".skyloom-0123456789abcdef.part"));
    QVERIFY(TestSupport::writeFile(unmarked, "an earlier version's"));
    QVERIFY(TestSupport::writeFile(dir.filePath(QStringLiteral("Tour.lx")), "saved"));

    TestSupport::KilledRun::run("killedWriteLeavesNothingForLong", dir.path());
    // The unmarked file and the one the killed process left behind.
    QCOMPARE(unfinishedWrites(dir.path()).size(), 2);
    QCOMPARE(TestSupport::readAll(dir.filePath(QStringLiteral("Tour.lx"))), QByteArray("saved"));

    QVERIFY(writeFileAtomically(dir.filePath(QStringLiteral("Tour.lx")), QByteArray("saved again")));
    // This write has removed the killed one's file and left its own under the final name.
    QCOMPARE(unfinishedWrites(dir.path()), QStringList{QFileInfo(unmarked).fileName()});
}

void TestSharedHelpers::folderMadeInsideStaysInside_data()
{
    QTest::addColumn<QString>("link");   // a link made first under root: "name>target", target relative to the work folder
    QTest::addColumn<QString>("folder"); // asked for, relative to root
    QTest::addColumn<bool>("made");

    QTest::newRow("missing levels") << "" << "resource/image/generated" << true;
    // A link is fine as long as it stays under root; "image" is then made inside root/shared.
    QTest::newRow("a level links inside root") << "resource>root/shared" << "resource/image" << true;
    QTest::newRow("a level links out of root") << "resource>outside" << "resource/image" << false;
    QTest::newRow("the folder itself links out") << "resource>outside" << "resource" << false;
    // The link's target must not be made either, which the last check of the test looks at.
    QTest::newRow("a level links to nothing") << "resource>gone" << "resource/image" << false;
    QTest::newRow("climbing out") << "" << "../outside/image" << false;
}

// Nothing is made, nor given to write into, out of root.
void TestSharedHelpers::folderMadeInsideStaysInside()
{
    QFETCH(QString, link);
    QFETCH(QString, folder);
    QFETCH(bool, made);

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/shared")));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("outside"))));
    if (!link.isEmpty()) {
        // "resource>outside" makes root/resource a link to the folder outside, next to root.
        const QStringList parts = link.split(QLatin1Char('>'));
        QVERIFY(QFile::link(dir.filePath(parts.at(1)), root + QLatin1Char('/') + parts.at(0)));
    }

    QString error;
    const QString result = madeFolderInside(root, folder, &error);

    // Either a path or an error comes back, not both and not neither.
    QCOMPARE(!result.isEmpty(), made);
    QCOMPARE(error.isEmpty(), made);
    if (made) {
        // The path is returned as it was asked for, with a link inside root not resolved:
        // root/resource/image, not root/shared/image.
        QCOMPARE(result, QDir::cleanPath(root + QLatin1Char('/') + folder));
        QVERIFY(QFileInfo(result).isDir());
    }
    QVERIFY(QDir(dir.filePath(QStringLiteral("outside"))).isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

// A project's folder renamed or moved away while the project is open: what
// is written for the project (a drawn picture, the project file) does not
// make it again to lie there alone, and a save is refused beforehand.
void TestSharedHelpers::goneFolderIsNotMadeAgain()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Museum"));
    QString error;
    // Museum was never made here, which looks the same to the helpers as a folder that has been
    // moved away.
    QVERIFY(madeFolderInside(root, QStringLiteral("resource/image/generated"), &error).isEmpty());
    QVERIFY2(error.contains(QStringLiteral("is not there")), qPrintable(error));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The root passed last is what stops the write from making the missing folders.
    QVERIFY(!writePictureAtomically(root + QStringLiteral("/resource/image/generated/Text1.png"), picture, &error,
                                    root));
    QVERIFY(!writeFileAtomically(root + QStringLiteral("/Museum.lx"), QByteArray("project"), &error, root));
    QVERIFY(!QFileInfo::exists(root));
    // Asked before a save: a text means that it would be refused, an empty one that nothing is in
    // the way, as for a new file in the existing folder below.
    QVERIFY(!replacementRefusal(root + QStringLiteral("/Museum.lx")).isEmpty());
    QVERIFY(replacementRefusal(dir.filePath(QStringLiteral("Museum.lx"))).isEmpty());
}

// Runs without a window system; QImage and QColor do not need one.
QTEST_GUILESS_MAIN(TestSharedHelpers)
#include "tst_sharedhelpers.moc"
