/*
 * Checks which files TourSource accepts for a tour and what it passes on. The tests put known
 * content at a path inside a temporary folder, build a TourSource on that path, and ask whether it
 * is missing, usable or refused with a problem text. Some then change or remove the file on disk
 * and compare what the source hands out with bytes or pixels read earlier. The suffix filters in
 * the shared UserPreferences decide which sounds, videos and movies count, so they have to be set
 * before a TourSource is built. The last test feeds sources to a TourSourceNotes and checks which
 * are reported as missing or as coming from outside the project.
 */
#include "publish/toursource.h"

#include "document/userpreferences.h"
#include "authoredpictures.h"
#include "mountedfolder.h"
#include "readonlyfolder.h"
#include "testsupport.h"
#include "unopenablefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using TestSupport::readAll;

namespace {

// What a test puts at the path.
enum class Made {
    // A value stands for the content or the sort of file, never for its name: the test rows choose
    // the name apart from it, so a name and a content that disagree can be paired at will.
    Nothing, Picture, CutPicture, Drawing, Text, Empty, Sound, Video, Movie, LzmaMovie, SystemFile, Pipe, Folder,
    Unreadable
};

} // namespace

// QTest::addColumn and QFETCH carry values through the meta-type system, which knows these enums
// only by these declarations. The macro has to stand outside any namespace, so the unnamed one is
// closed before it.
Q_DECLARE_METATYPE(Made)
Q_DECLARE_METATYPE(TourSource::Kind)
Q_DECLARE_METATYPE(TourSource::PictureUse)

class TestTourSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this again before each row of a test, not just once for each test function.
    void init();

    // Qt Test finds the table of a test by its name with "_data" added, so renaming one of a pair
    // means renaming the other.
    void onlyWhatItIsNamedAsIsTaken_data();
    void onlyWhatItIsNamedAsIsTaken();
    void theTourGetsWhatWasRead_data();
    void theTourGetsWhatWasRead();
    void aPictureGoesInAsItsViewersShowIt_data();
    void aPictureGoesInAsItsViewersShowIt();
    void aFileChangedInPlaceIsNotTaken_data();
    void aFileChangedInPlaceIsNotTaken();
    void mediaKindsFollowTheFileDialogsFilters();
    void realMediaOfTheKindsNamedAreTaken_data();
    void realMediaOfTheKindsNamedAreTaken();
    void filesFromOutsideTheProjectAreNoted_data();
    void filesFromOutsideTheProjectAreNoted();

private:
    // Makes the thing at path; false when it could not.
    bool make(Made made, const QString &path);

    // Replaced by init() for each row. Letting go of the old folder deletes its files, so rows can
    // use the same names again; mkfifo and QFile::link would fail on a path that is already taken.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestTourSource::initTestCase()
{
    // Done here and not in init(), because it has to come before the first write to the shared
    // UserPreferences, which init() makes.
    TestSupport::isolateConfiguration();
}

// Gives each row an empty folder and the same three filters, so that a filter changed by one test
// does not reach the next.
void TestTourSource::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The refusal texts expected in onlyWhatItIsNamedAsIsTaken_data() quote these patterns, such
    // as "(*.mp3)", so the two have to be changed together.
    UserPreferences::instance()->SoundFilter = QStringLiteral("Sound Files (*.mp3)");
    UserPreferences::instance()->VideoFilter = QStringLiteral("Video Files (*.flv)");
    UserPreferences::instance()->FlashFilter = QStringLiteral("Flash Files (*.swf)");
}

bool TestTourSource::make(Made made, const QString &path)
{
    switch (made) {
    // Leaving the path empty counts as success; the row then tests a file that is not there.
    case Made::Nothing:
        return true;
    // The size of 6 by 4 is compared again in onlyWhatItIsNamedAsIsTaken(), to show that the
    // picture was really decoded.
    case Made::Picture: {
        // A PNG whatever its name says.
        QImage picture(6, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // QImage::save does not make folders, and without "PNG" it would pick the format by the
        // suffix, failing for a name such as door.dat.
        return QDir().mkpath(QFileInfo(path).absolutePath()) && picture.save(path, "PNG");
    }
    // writeCutPicture() reports by what it returns: an empty result is taken as failure.
    case Made::CutPicture:
        return !TestSupport::writeCutPicture(path, QSize(64, 64)).isEmpty();
    case Made::Drawing:
        // A drawing that shows another of the author's files.
        return TestSupport::writeFile(path, "<svg xmlns='http://www.w3.org/2000/svg' "
                                            "xmlns:xlink='http://www.w3.org/1999/xlink' width='6' height='4'>"
                                            "<image xlink:href='passport.png' width='6' height='4'/></svg>");
    case Made::Text:
        return TestSupport::writeFile(path, "the author's own notes");
    // A file that exists and holds no bytes, unlike Nothing, so it has to be refused for its
    // content and not reported as missing.
    case Made::Empty:
        return TestSupport::writeFile(path, QByteArray());
    case Made::Sound:
        return TestSupport::writeFile(path, TestSupport::mediaContent(QStringLiteral("mp3")));
    case Made::Video:
        return TestSupport::writeFile(path, TestSupport::mediaContent(QStringLiteral("flv")));
    case Made::Movie:
        return TestSupport::writeFile(path, TestSupport::mediaContent(QStringLiteral("swf")));
    // The length is given because the literal has zero bytes in it: read as a plain C string it
    // would end after 5 of its 11 bytes.
    case Made::LzmaMovie:
        return TestSupport::writeFile(path, QByteArray("ZWS\x0d\x20\x00\x00\x00\x5d\x00\x00", 11));
    case Made::SystemFile:
        // What the system holds of the running program, a size of 0 and
        // bytes behind it.
        return QFile::link(QStringLiteral("/proc/self/environ"), path);
    // Opening a pipe to read waits until something opens it to write, so a source that opened this
    // one could hang the whole run.
    case Made::Pipe:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case Made::Folder:
        return QDir().mkpath(path);
    // The permissions are cut after writing. The content is that of a genuine sound, so in the
    // sound row nothing but the permissions can be the cause of a refusal.
    case Made::Unreadable:
        return TestSupport::writeFile(path, TestSupport::mediaContent(QStringLiteral("mp3")))
            && QFile::setPermissions(path, QFileDevice::WriteOwner);
    }
    // Reached only for a value with no case above. There is no default, so that compilers which
    // warn about switches over enums can point out a new value left without one.
    return false;
}

// A file is taken only when it is what the project names it as, judged by
// its content and never by its name, and nothing is opened that could hold
// the run: a pipe is never opened.
void TestTourSource::onlyWhatItIsNamedAsIsTaken_data()
{
    QTest::addColumn<TourSource::Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Made>("made");
    // For a refused file this is only the start of the expected problem text, since the rest can
    // vary with the file or the system.
    QTest::addColumn<QString>("problem"); // empty: taken; "missing": not there

    QTest::newRow("picture") << TourSource::Picture << "door.png" << Made::Picture << "";
    QTest::newRow("picture by another suffix") << TourSource::Picture << "door.dat" << Made::Picture << "";
    QTest::newRow("picture missing") << TourSource::Picture << "door.png" << Made::Nothing << "missing";
    QTest::newRow("text named as a picture") << TourSource::Picture << "passwd" << Made::Text << "not a picture";
    QTest::newRow("drawing named as a picture") << TourSource::Picture << "hall.png" << Made::Drawing
                                                << "not a picture";
    // The suffix is the honest one here, yet the file is refused: a drawing is not accepted as a
    // picture under any name, while the picture called door.dat above is.
    QTest::newRow("drawing as a drawing") << TourSource::Picture << "hall.svg" << Made::Drawing << "not a picture";
    QTest::newRow("picture cut short") << TourSource::Picture << "door.png" << Made::CutPicture
                                       << "its data ends early";
    QTest::newRow("picture that is a pipe") << TourSource::Picture << "door.png" << Made::Pipe << "not a regular file";
    QTest::newRow("picture that is a folder") << TourSource::Picture << "door.png" << Made::Folder
                                              << "not a regular file";
    QTest::newRow("picture that cannot be read") << TourSource::Picture << "door.png" << Made::Unreadable
                                                 << "cannot be read: ";
    QTest::newRow("sound") << TourSource::Sound << "bell.MP3" << Made::Sound << "";
    QTest::newRow("sound by another name") << TourSource::Sound << "bell.txt" << Made::Sound << "";
    QTest::newRow("text named as a sound") << TourSource::Sound << "bell.mp3" << Made::Text
                                           << "not a sound file (*.mp3), by its content: ";
    QTest::newRow("picture named as a sound") << TourSource::Sound << "bell.mp3" << Made::Picture
                                              << "not a sound file (*.mp3), by its content: ";
    QTest::newRow("empty file named as a sound") << TourSource::Sound << "bell.mp3" << Made::Empty
                                                 << "not a sound file (*.mp3), by its content: ";
    QTest::newRow("video named as a sound") << TourSource::Sound << "bell.mp3" << Made::Video
                                            << "not a sound file (*.mp3), by its content: ";
    // The file reports a size of 0 but has bytes behind it, and is refused by its content like the
    // plain text above.
    QTest::newRow("system file named as a sound") << TourSource::Sound << "bell.mp3" << Made::SystemFile
                                                  << "not a sound file (*.mp3), by its content: ";
    QTest::newRow("sound that is a pipe") << TourSource::Sound << "bell.mp3" << Made::Pipe << "not a regular file";
    QTest::newRow("sound that cannot be read") << TourSource::Sound << "bell.mp3" << Made::Unreadable
                                               << "cannot be read: ";
    QTest::newRow("video") << TourSource::Video << "intro.flv" << Made::Video << "";
    QTest::newRow("text named as a video") << TourSource::Video << "intro.flv" << Made::Text
                                           << "not a video file (*.flv), by its content: ";
    QTest::newRow("sound named as a video") << TourSource::Video << "intro.flv" << Made::Sound
                                            << "not a video file (*.flv), by its content: ";
    QTest::newRow("movie") << TourSource::Movie << "banner.swf" << Made::Movie << "";
    QTest::newRow("movie compressed as newer players read it") << TourSource::Movie << "banner.swf"
                                                               << Made::LzmaMovie << "";
    QTest::newRow("picture named as a movie") << TourSource::Movie << "banner.swf" << Made::Picture
                                              << "not a Flash movie (*.swf), by its content: ";
    // A player file is not held to any content: the same text that is refused as a picture, sound
    // or video passes here.
    QTest::newRow("player file of any name") << TourSource::PlayerFile << "Lxload.js" << Made::Text << "";
}

void TestTourSource::onlyWhatItIsNamedAsIsTaken()
{
    QFETCH(TourSource::Kind, kind);
    QFETCH(QString, name);
    QFETCH(Made, made);
    QFETCH(QString, problem);

    const QString path = m_folder->filePath(name);
    QVERIFY(make(made, path));
    // Made after the file, and consulted only for the unreadable rows. A superuser reads files
    // whatever their permissions say, so those rows could not give the expected refusal there.
    const TestSupport::PermissionsHonoured permissions;
    if (made == Made::Unreadable && !permissions.isSet())
        QSKIP("this system lets the tests read what permissions forbid");
    // Has to exist before the TourSource is built, or an opening by the constructor would go
    // unseen.
    const TestSupport::PipeEnd pipe(path);

    const TourSource source(path, kind);

    QVERIFY(!pipe.wasOpened());
    // The one column settles both answers. Empty means not missing and usable; "missing" means
    // missing and not usable; any other text means neither, and then the problem has to start with
    // that text.
    QCOMPARE(source.isMissing(), problem == QLatin1String("missing"));
    QCOMPARE(source.isUsable(), problem.isEmpty());
    if (!source.isUsable() && !source.isMissing())
        QVERIFY2(source.problem().startsWith(problem), qPrintable(source.problem()));
    if (source.isUsable() && kind == TourSource::Picture)
        QCOMPARE(source.picture().size(), QSize(6, 4));
}

// A file removed (or replaced) after it was taken is copied as it was read:
// the tour never names a file it lacks.
void TestTourSource::theTourGetsWhatWasRead_data()
{
    QTest::addColumn<TourSource::Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Made>("made");
    QTest::newRow("picture") << TourSource::Picture << "door.png" << Made::Picture;
    QTest::newRow("sound") << TourSource::Sound << "bell.mp3" << Made::Sound;
    // Read to its end, not to the size the system gives it.
    QTest::newRow("file whose size reads as nothing") << TourSource::PlayerFile << "Lxload.js" << Made::SystemFile;
}

// The bytes expected in the copy are read before the source is built. The row with the system file
// uses the PlayerFile kind because the other test shows the same file refused as a sound.
void TestTourSource::theTourGetsWhatWasRead()
{
    QFETCH(TourSource::Kind, kind);
    QFETCH(QString, name);
    QFETCH(Made, made);

    const QString path = m_folder->filePath(name);
    QVERIFY(make(made, path));
    const QByteArray bytes = readAll(path);
    // With nothing read, an empty copy would satisfy the comparison at the end and prove nothing.
    QVERIFY(!bytes.isEmpty());

    TourSource source(path, kind);
    QVERIFY(source.isUsable());
    // Removing first makes the next write create a new file, where writing straight over it would
    // alter the very file the source looked at. In the system file row only the link goes, so its
    // target is not written to. The path ends up empty, so the copy cannot be read from it afresh.
    QVERIFY(QFile::remove(path));
    QVERIFY(TestSupport::writeFile(path, "something else"));
    QVERIFY(QFile::remove(path));

    QString error;
    // Nothing here makes the tour folder, so copyTo() has to make it for the copy to succeed.
    const QString copy = m_folder->filePath(QStringLiteral("tour/") + name);
    QVERIFY2(source.copyTo(copy, &error), qPrintable(error));
    QCOMPARE(readAll(copy), bytes);
}

void TestTourSource::aPictureGoesInAsItsViewersShowIt_data()
{
    QTest::addColumn<QString>("form"); // see AuthoredPictures::write
    QTest::addColumn<QString>("name");
    QTest::addColumn<TourSource::PictureUse>("use");
    QTest::addColumn<QString>("tourName");
    // An empty value sets two expectations at once: isShownAsStored() is true, and the file in the
    // tour equals the author's byte for byte.
    QTest::addColumn<QByteArray>("tourFormat"); // empty: the file as it is

    // Among the rows that are encoded again, a JPEG or a PNG keeps its format, while a TIFF
    // becomes a PNG as an item and a JPEG as a panorama.
    const auto item = TourSource::ItemPicture;
    const auto panorama = TourSource::PanoramaPicture;
    QTest::newRow("PNG") << "plain PNG" << "door.png" << item << "door.png" << QByteArray();
    QTest::newRow("GIF") << "GIF" << "door.gif" << item << "door.gif" << QByteArray();
    QTest::newRow("JPEG in sRGB") << "sRGB JPEG" << "hall.jpg" << panorama << "hall.jpg" << QByteArray();
    // A file that goes in as it is keeps its name exactly, the case of the suffix included.
    QTest::newRow("JPEG by an upper-case name") << "sRGB JPEG" << "IMG_0001.JPG" << item << "IMG_0001.JPG"
                                                << QByteArray();
    QTest::newRow("TIFF") << "TIFF" << "plan.tif" << item << "plan.png" << QByteArray("png");
    // Only the last suffix is replaced: hall.final.tiff becomes hall.final.jpg, not hall.jpg.
    QTest::newRow("TIFF of a panorama") << "TIFF" << "hall.final.tiff" << panorama << "hall.final.jpg"
                                        << QByteArray("jpeg");
    // The content decides the new name. As an item this TIFF is written as a PNG, so .jpg has to
    // give way to .png; as a panorama it becomes a JPEG, and the name in the next row already
    // fits.
    QTest::newRow("TIFF named as a JPEG") << "TIFF" << "room.jpg" << item << "room.png" << QByteArray("png");
    QTest::newRow("TIFF named as a JPEG, of a panorama") << "TIFF" << "room.jpg" << panorama << "room.jpg"
                                                         << QByteArray("jpeg");
    QTest::newRow("BMP") << "BMP" << "logo.bmp" << item << "logo.png" << QByteArray("png");
    QTest::newRow("JPEG turned by its tag") << "JPEG turned 6" << "IMG_0002.JPG" << item << "IMG_0002.JPG"
                                            << QByteArray("jpeg");
    QTest::newRow("JPEG in Adobe RGB") << "Adobe RGB JPEG" << "photo.jpg" << panorama << "photo.jpg"
                                       << QByteArray("jpeg");
    QTest::newRow("PNG in Display P3") << "Display P3 PNG" << "logo.png" << item << "logo.png" << QByteArray("png");
    QTest::newRow("TIFF in Adobe RGB") << "Adobe RGB TIFF" << "scan.tif" << item << "scan.png" << QByteArray("png");
}

// A picture goes into a tour as its file only where every viewer of the
// tours shows that as the editor does; any other goes in as the editor
// shows it, in a format the viewers load and under the name of that format.
void TestTourSource::aPictureGoesInAsItsViewersShowIt()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(TourSource::PictureUse, use);
    QFETCH(QString, tourName);
    QFETCH(QByteArray, tourFormat);

    const QString path = m_folder->filePath(name);
    // Three fields of colour, wide enough that a JPEG keeps each one's
    // middle.
    QImage picture(96, 48, QImage::Format_RGB32);
    // The left third is one field, and the rest is split at half the height. Pixel (10, 30) is
    // red, (40, 10) is green and (40, 30) is blue, so a picture turned or mirrored by mistake
    // would not match.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 32 ? qRgb(220, 40, 30) : y < 24 ? qRgb(30, 200, 60) : qRgb(40, 60, 210));
    }
    QVERIFY(AuthoredPictures::write(form, picture, path));
    // The name is worked out from the path alone, without a TourSource, but it depends on the
    // content, so the file has to be written first.
    QCOMPARE(TourSource::tourFileName(path, use), tourName);

    TourSource source(path, TourSource::Picture);
    QVERIFY2(source.isUsable(), qPrintable(source.problem()));
    QCOMPARE(source.isShownAsStored(), tourFormat.isEmpty());
    // The comparison below is with what the source shows, not with the picture drawn above, since
    // the form written may have lost detail or be stored turned.
    const QImage shown = source.picture();
    const QString copy = m_folder->filePath(QStringLiteral("tour/") + tourName);
    QString error;
    // The use has to be the one given to tourFileName(), or the format written would not fit the
    // name.
    QVERIFY2(source.writeTourPicture(copy, use, &error), qPrintable(error));
    const QByteArray bytes = readAll(copy);
    // Equal bytes already prove equal pixels, so the rows that go in unchanged end here.
    if (tourFormat.isEmpty()) {
        QCOMPARE(bytes, readAll(path));
        return;
    }
    // What was encoded again must not itself need converting: the reason that kept the original
    // out, such as a turning tag or another colour space, has to be gone from the copy.
    QVERIFY2(AuthoredPictures::whyNotShownAsStored(bytes).isEmpty(),
             qPrintable(AuthoredPictures::whyNotShownAsStored(bytes)));
    QCOMPARE(QImageReader(copy).format(), tourFormat);
    const QImage written = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(written.size(), shown.size());
    // Encoded again as a JPEG, each colour within the encoder's loss away
    // from the edges of its field.
    const auto insideAField = [&shown](int x, int y) {
        // Accepts a point only when the 13 by 13 square around it lies inside the picture and has
        // a single colour. In the left field as drawn, x from 6 to 25 passes; at 26 the square
        // reaches column 32, which belongs to the next field.
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                const QPoint near(x + dx, y + dy);
                // The bounds are tested first because pixel() must not be asked for a point
                // outside the image.
                if (!shown.rect().contains(near) || shown.pixel(near) != shown.pixel(x, y))
                    return false;
            }
        }
        return true;
    };
    int compared = 0;
    for (int y = 0; y < written.height(); y += 3) {
        for (int x = 0; x < written.width(); x += 3) {
            if (!insideAField(x, y))
                continue;
            const QRgb got = written.pixel(x, y);
            const QRgb want = shown.pixel(x, y);
            // The limit is on the three channel differences added up. A PNG has to match exactly;
            // a JPEG may be off by 30 in total, for instance by 10 in each channel.
            QVERIFY2(qAbs(qRed(got) - qRed(want)) + qAbs(qGreen(got) - qGreen(want)) + qAbs(qBlue(got) - qBlue(want))
                         <= (tourFormat == "png" ? 0 : 30),
                     qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
            ++compared;
        }
    }
    // Guards against a pass in which hardly a point was compared. For the flat fields at 96 by 48
    // the steps of 3 give 7 x 12 points in the left field and 17 x 4 in each of the others, 220 in
    // all.
    QVERIFY(compared > 50);
}

// A file written over in place after it was looked at (the same file, so
// what was opened reads the new bytes) is not taken: the tour never gets
// what was not looked at, a drawing or a text where a picture or a sound
// was.
void TestTourSource::aFileChangedInPlaceIsNotTaken_data()
{
    QTest::addColumn<TourSource::Kind>("kind");
    QTest::addColumn<Made>("made");
    // Only the bytes of this one are used: they are written over the first file, which keeps its
    // name.
    QTest::addColumn<Made>("written");
    QTest::addColumn<bool>("copied"); // or its bytes read
    QTest::newRow("picture copied") << TourSource::Picture << Made::Picture << Made::Drawing << true;
    QTest::newRow("picture read") << TourSource::Picture << Made::Picture << Made::Drawing << false;
    QTest::newRow("sound copied") << TourSource::Sound << Made::Sound << Made::Text << true;
    // Overwriting with an empty file leaves the movie with a length of 0.
    QTest::newRow("movie cut short") << TourSource::Movie << Made::Movie << Made::Empty << true;
}

void TestTourSource::aFileChangedInPlaceIsNotTaken()
{
    QFETCH(TourSource::Kind, kind);
    QFETCH(Made, made);
    QFETCH(Made, written);
    QFETCH(bool, copied);
    const QString path = m_folder->filePath(QStringLiteral("door.dat"));
    const QString other = m_folder->filePath(QStringLiteral("other.dat"));
    QVERIFY(make(made, path));
    // Made beside the first file, so that its bytes can be read and written into that one in
    // place.
    QVERIFY(make(written, other));

    TourSource source(path, kind);
    QVERIFY(source.isUsable());
    QFile file(path);
    // WriteOnly empties the file but keeps it the same file, unlike the removal in
    // theTourGetsWhatWasRead(), after which the copy still has to succeed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(readAll(other)), qint64(readAll(other).size()));
    // QFile buffers what is written, so the new bytes are sure to be in the file only after
    // closing, which has to come before the source is used again.
    file.close();

    const QString copy = m_folder->filePath(QStringLiteral("tour/door.dat"));
    QString error;
    if (copied) {
        QVERIFY(!source.copyTo(copy, &error));
        // A refused copy must leave nothing behind, as a partial file in the tour would be just
        // what the refusal is to prevent.
        QVERIFY(!QFileInfo::exists(copy));
    } else {
        // A null array marks the failure, as distinct from the empty array that an empty file
        // could rightly give.
        QVERIFY(source.readBytes().isNull());
    }
    // The source was usable a moment ago; the failed call has to turn the source itself unusable
    // and give it a problem text.
    QVERIFY(!source.isUsable());
    QVERIFY2(source.problem().startsWith(QStringLiteral("changed while it was read")), qPrintable(source.problem()));
}

// One list of kinds: what the file dialogs offer for the kind, as the
// author's settings have it; the content tells which kind a file is.
void TestTourSource::mediaKindsFollowTheFileDialogsFilters()
{
    // The suffix .snd is in neither filter used here, so the name cannot help either file to be
    // accepted.
    const QString vorbis = m_folder->filePath(QStringLiteral("bell.snd"));
    const QString mpeg = m_folder->filePath(QStringLiteral("gong.snd"));
    QByteArray oggPage("OggS\x00\x02", 6);
    // The first 6 bytes and the 22 zeros put the "\x01vorbis" mark at offset 28. The lengths are
    // spelled out because of the zero byte in the first literal.
    oggPage += QByteArray(22, '\0') + QByteArray("\x01vorbis", 7);
    QVERIFY(TestSupport::writeFile(vorbis, oggPage));
    QVERIFY(make(Made::Sound, mpeg));
    QCOMPARE(TourSource::suffixes(TourSource::Sound), QStringList{QStringLiteral("mp3")});
    QVERIFY(TourSource(mpeg, TourSource::Sound).isUsable());
    QVERIFY(!TourSource(vorbis, TourSource::Sound).isUsable());

    // Only the setting changes, not the files, and both verdicts have to swap. The pattern in
    // capitals comes back as "ogg", and the catch-all "(*)" of the second filter adds no suffix.
    UserPreferences::instance()->SoundFilter = QStringLiteral("Sound Files (*.OGG *.wav);;All Files (*)");

    QCOMPARE(TourSource::suffixes(TourSource::Sound), (QStringList{QStringLiteral("ogg"), QStringLiteral("wav")}));
    QVERIFY(TourSource(vorbis, TourSource::Sound).isUsable());
    const QString problem = TourSource(mpeg, TourSource::Sound).problem();
    QVERIFY2(problem.startsWith(QStringLiteral("not a sound file (*.ogg, *.wav), by its content: ")), qPrintable(problem));
}

namespace {

// The first box of an MP4 file or one of its kin: its size, "ftyp", the
// major brand, a version and the brands it is compatible with; then the
// start of a box of media.
QByteArray fileTypeBox(const QByteArray &major, const QList<QByteArray> &compatible)
{
    QByteArray body = major + QByteArray(4, '\0');
    for (const QByteArray &brand : compatible)
        body += brand;
    // The size counts its own 4 bytes and the 4 of "ftyp". With two compatible brands the body is
    // 4 + 4 + 8 = 16 bytes, so the size is 24.
    const quint32 size = quint32(8 + body.size());
    QByteArray box;
    // Writes the highest byte first, as the format has it: 24 becomes 00 00 00 18.
    for (int shift = 24; shift >= 0; shift -= 8)
        box += char((size >> shift) & 0xff);
    // The literal is split before "free" because the f would otherwise be read as one more digit
    // of the \x08 escape. The "mdat" box gives its size as 16: 8 bytes of header and the 8 that
    // follow.
    return box + "ftyp" + body + QByteArray("\0\0\0\x08" "free", 8) + QByteArray("\0\0\0\x10mdat", 8) + QByteArray(8, 'x');
}

} // namespace

// Files as the tools of the day write them, of each kind that the file
// dialogs may offer: a real one of a kind the settings name is taken, and
// one of another kind is not, whatever box or tag it begins with.
void TestTourSource::realMediaOfTheKindsNamedAreTaken_data()
{
    QTest::addColumn<TourSource::Kind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");

    const auto mp4 = [](const char *major, const QList<QByteArray> &compatible) {
        return fileTypeBox(QByteArray(major, 4), compatible);
    };
    QTest::newRow("MP4, ISO brand") << TourSource::Video << mp4("isom", {"isom", "iso2", "avc1", "mp41"}) << true;
    QTest::newRow("MP4 in fragments") << TourSource::Video << mp4("iso5", {"iso5", "iso6", "mp41"}) << true;
    // Here the compatible brands count. The row with a known brand past the box's end has the same
    // major brand, but its box declares only 16 bytes, which end before "mp41" and "isom", and it
    // is refused.
    QTest::newRow("MP4 for streaming") << TourSource::Video << mp4("dash", {"iso6", "mp41"}) << true;
    QTest::newRow("MP4 named by its codec") << TourSource::Video << mp4("avc1", {"avc1", "isom"}) << true;
    QTest::newRow("Flash MP4") << TourSource::Video << mp4("f4v ", {"isom", "mp42", "m4v "}) << true;
    // A real film, but of a kind that the video filter set in the test does not list.
    QTest::newRow("QuickTime film") << TourSource::Video << mp4("qt  ", {"qt  "}) << false;
    // The compatible brands mp42 and isom do not make this a video: the major brand, which says
    // sound, outweighs them.
    QTest::newRow("MP4 sound as a video") << TourSource::Video << mp4("M4A ", {"M4A ", "mp42", "isom"}) << false;
    QTest::newRow("picture in a file-type box") << TourSource::Video << mp4("heic", {"mif1", "heic"}) << false;
    QTest::newRow("file-type box of no known brand") << TourSource::Video << mp4("abcd", {"efgh"}) << false;
    // A known brand after the box is not one the box names.
    QTest::newRow("known brand past the box's end")
        << TourSource::Video << QByteArray("\0\0\0\x10" "ftyp" "dash\0\0\0\0" "mp41" "isom", 24) << false;
    // The box declares 0x18, or 24, bytes while the file ends after 8, so the size cannot be
    // relied on to find the brands.
    QTest::newRow("file-type box cut short") << TourSource::Video << QByteArray("\0\0\0\x18" "ftyp", 8) << false;
    QTest::newRow("MP3 without a tag") << TourSource::Sound << QByteArray("\xff\xfb\x90\x64", 4) + QByteArray(64, '\0')
                                       << true;
    QTest::newRow("WAV") << TourSource::Sound << QByteArray("RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0", 20) + QByteArray(64, '\0')
                         << true;
    // Refused as a sound too, since the sound filter in the test lists only mp3 and wav.
    QTest::newRow("MP4 sound as a sound") << TourSource::Sound << mp4("M4A ", {"M4A ", "mp42", "isom"}) << false;
}

void TestTourSource::realMediaOfTheKindsNamedAreTaken()
{
    QFETCH(TourSource::Kind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    // Replaces the filters from init() before the source is built. The neutral name media.dat
    // leaves the bytes alone to decide.
    UserPreferences::instance()->SoundFilter = QStringLiteral("Sound Files (*.mp3 *.wav)");
    UserPreferences::instance()->VideoFilter = QStringLiteral("Video Files (*.flv *.mp4 *.f4v)");
    const QString path = m_folder->filePath(QStringLiteral("media.dat"));
    QVERIFY(TestSupport::writeFile(path, bytes));

    const TourSource source(path, kind);

    QVERIFY2(source.isUsable() == taken, qPrintable(source.problem()));
}

void TestTourSource::filesFromOutsideTheProjectAreNoted_data()
{
    // How the project's folder is named to the notes; its files are named
    // under site/project.
    QTest::addColumn<QString>("projectNamed");
    QTest::newRow("by its path") << "site/project";
    // bound/ is site/ mounted again, as a share reached two ways.
    QTest::newRow("under another name") << "bound/project";
}

// Files of the author's from outside the project folder are named; the
// program's own Resources folder is not the author's, and the project's own
// files are its own whatever name the project was opened under.
void TestTourSource::filesFromOutsideTheProjectAreNoted()
{
    QFETCH(QString, projectNamed);
    const bool bound = projectNamed.startsWith(QLatin1String("bound/"));
    // The row with a second mount goes on only inside private mounts. Elsewhere it hands over to a
    // new run, asked for by this function's name as a string, which has to follow any renaming of
    // the function.
    if (bound && !TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("filesFromOutsideTheProjectAreNoted");
        return;
    }
    // Declared outside the block below so that the mount object lives until the checks at the end.
    std::unique_ptr<TestSupport::MountedFolder> mounted;
    if (bound) {
        mounted = std::make_unique<TestSupport::MountedFolder>(TestSupport::MountedFolder::Bind,
                                                               m_folder->filePath(QStringLiteral("bound")),
                                                               m_folder->filePath(QStringLiteral("site")));
        QVERIFY2(mounted->isSet(), qPrintable(mounted->error()));
    }
    const QString project = m_folder->filePath(QStringLiteral("site/project"));
    const QString resources = m_folder->filePath(QStringLiteral("Resources"));
    const QString inside = project + QStringLiteral("/pano/hall.png");
    const QString outside = m_folder->filePath(QStringLiteral("elsewhere/hall.png"));
    const QString linkedOut = project + QStringLiteral("/pano/linked.png");
    const QString program = resources + QStringLiteral("/button/button_normal.png");
    for (const QString &path : {inside, outside, program})
        QVERIFY(make(Made::Picture, path));
    // Comes after the pictures are made, because making the one inside the project also creates
    // the pano folder that the link is placed in.
    QVERIFY(QFile::link(outside, linkedOut));

    TourSourceNotes notes;
    // In the "bound" row the project is given as bound/project while its files are named under
    // site/project, so comparing the paths as text would wrongly count hall.png as outside.
    notes.setFolders(m_folder->filePath(projectNamed), resources);
    for (const QString &path : {inside, outside, linkedOut, program})
        notes.note(TourSource(path, TourSource::Picture));
    notes.note(TourSource(project + QStringLiteral("/gone.png"), TourSource::Picture));

    // The outside picture was noted twice, by its own path and through linked.png, yet is expected
    // once and by its canonical path. The project's own picture and the program's button must not
    // appear.
    QCOMPARE(notes.takenFromOutside(), QStringList{QDir::toNativeSeparators(QFileInfo(outside).canonicalFilePath())});
    // A file that is not there has no canonical path, so it is listed by the path it was asked
    // for.
    QCOMPARE(notes.missing(), QStringList{QDir::toNativeSeparators(project + QStringLiteral("/gone.png"))});
}

// The class is declared in this source file and not in a header, so its moc output has to be
// included here, after the class.
QTEST_MAIN(TestTourSource)
#include "tst_toursource.moc"
