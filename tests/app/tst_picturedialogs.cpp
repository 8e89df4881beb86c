// The dialogs in which the author picks a picture list every picture the
// program reads, whatever the spelling of its name: "name.tif" as scanners
// and stitchers write it, a camera's "IMG_0001.JPG".
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "document/lxdocument.h"
#include "document/uiservices.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "panels/actpopimagedlg.h"
#include "panels/qfilepickerctrl.h"
#include "properties/stageprowidget.h"
#include "stage/dataselectqmenu.h"
#include "testsupport.h"
#include "widgets/buttonprowidget.h"
#include "widgets/hotspotprowidget.h"
#include "widgets/lximageprowidget.h"
#include "widgets/radarprowidget.h"
#include "widgets/videoprowidget.h"
#include "workwait.h"

#include <QFileDialog>
#include <QImageReader>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The filters a place offers: those its pickers keep, or those it gave the
// file dialogs it opened.
using Offered = std::function<QStringList(FakeUiServices &)>;

// The panel's own picker of that name, not one of the dialogs it keeps
// (the action list's play-sound dialog has a picker of the same name).
QFilePickerCtrl *pickerOf(QWidget &panel, const QString &name)
{
    // The search goes through the whole tree below the panel, so it also finds pickers inside
    // dialogs that are children of the panel.
    for (QFilePickerCtrl *picker : panel.findChildren<QFilePickerCtrl *>(name)) {
        // A dialog is a window of its own, so a picker inside it answers with that dialog here and
        // is passed over.
        if (picker->window() == panel.window())
            return picker;
    }
    return nullptr;
}

// Returns a function that builds the panel only when it is called, reads the filter of each named
// picker and lets the panel go again. The names are captured by value, as the list they came from
// is gone by the time a row runs.
template<typename Panel>
Offered pickersOf(const QStringList &names)
{
    return [names](FakeUiServices &) {
        Panel panel;
        QStringList filters;
        for (const QString &name : names) {
            const QFilePickerCtrl *picker = pickerOf(panel, name);
            // A missing picker leaves this text in place of its filter, so a failing check prints
            // which one it was.
            filters << (picker ? picker->m_strFilter : QStringLiteral("no picker %1").arg(name));
        }
        return filters;
    };
}

// Reads the calls the fake services recorded, in their order, and keeps the filter of each whose
// kind begins with "openFile".
QStringList filtersGiven(const FakeUiServices &ui)
{
    QStringList filters;
    for (const FakeUiServices::Call &call : ui.calls) {
        if (call.kind.startsWith(QLatin1String("openFile")))
            filters << call.filter;
    }
    return filters;
}

// The picture kinds the program offers that this machine's Qt reads.
QStringList readableSpellings()
{
    const QList<QByteArray> readers = QImageReader::supportedImageFormats();
    QStringList spellings;
    // Qt lists each spelling as a format of its own, and some come from plugins: where TIFF is not
    // installed, both "tif" and "tiff" drop out and the test does not ask for them.
    for (const char *suffix : {"jpeg", "jpg", "png", "tif", "tiff", "gif", "bmp"}) {
        if (readers.contains(suffix))
            spellings << QString::fromLatin1(suffix);
    }
    return spellings;
}

} // namespace

// Lets Qt Test carry the function in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(Offered)

class TestPictureDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPictureDialogOffersEverySpelling_data();
    void everyPictureDialogOffersEverySpelling();
    void dialogListsPicturesWhateverTheirCase();
};

void TestPictureDialogs::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPictureDialogs::everyPictureDialogOffersEverySpelling_data()
{
    // The column holds the function, not its filters, so a place is opened only while its own row
    // runs.
    QTest::addColumn<Offered>("offered");

    const QStringList states = {QStringLiteral("pNormalFilePickerCtrl"), QStringLiteral("pOverFilePickerCtrl"),
                                QStringLiteral("pClickFilePickerCtrl")};
    QTest::newRow("button") << pickersOf<ButtonProWidget>(
        states + QStringList{QStringLiteral("pToggleNormalFilePickerCtrl"), QStringLiteral("pToggleOverFilePickerCtrl"),
                             QStringLiteral("pToggleClickFilePickerCtrl")});
    QTest::newRow("hotspot") << pickersOf<HotspotProWidget>(states);
    QTest::newRow("radar") << pickersOf<RadarProwidget>(states);
    QTest::newRow("image") << pickersOf<LxImageProWidget>({QStringLiteral("pNormalFilePickerCtrl")});
    QTest::newRow("video's start and end picture") << pickersOf<VideoProWidget>({QStringLiteral("pInitEndFile")});
    QTest::newRow("pop-up image") << pickersOf<ActPopImageDlg>({QStringLiteral("pFilePickerCtrl")});
    // The lambda is wrapped in Offered because Qt Test checks the type of the value given against
    // that of the column, and a bare lambda has its own type.
    QTest::newRow("panorama list") << Offered([](FakeUiServices &ui) {
        LxPanoWidget list;
        list.findChild<QAction *>(QStringLiteral("pSphericalAction"))->trigger();
        return filtersGiven(ui);
    });
    QTest::newRow("map list") << Offered([](FakeUiServices &ui) {
        LxMapWidget list;
        list.findChild<QPushButton *>(QStringLiteral("pAddBtn"))->click();
        return filtersGiven(ui);
    });
    QTest::newRow("stage menu's Add Data") << Offered([](FakeUiServices &ui) {
        // Declared before the menu, so the document is destroyed after it.
        LxDocument document(QDir::temp().filePath(QStringLiteral("Tour/Tour.lx")));
        DataSelectQMenu menu(document.mapModel.records, DataSelectQMenu::Maps);
        menu.setDocument(&document);
        // Called directly, so no menu has to be popped up and chosen from.
        menu.importImages(3);
        return filtersGiven(ui);
    });
    QTest::newRow("stage background") << Offered([](FakeUiServices &ui) {
        LxDocument document(QDir::temp().filePath(QStringLiteral("Tour/Tour.lx")));
        StageProWidget panel;
        panel.setDocument(&document);
        panel.findChild<QPushButton *>(QStringLiteral("SelectFilePath"))->click();
        return filtersGiven(ui);
    });
}

// Whatever place the author picks a picture from, it offers each spelling
// of the names of the pictures the program reads, and nothing it does not
// read.
void TestPictureDialogs::everyPictureDialogOffersEverySpelling()
{
    QFETCH(Offered, offered);
    FakeUiServices ui;
    const QStringList filters = offered(ui);
    // With no filters the loop below would check nothing and the row would pass.
    QVERIFY(!filters.isEmpty());
    // Each filter has to hold every spelling by itself: of the button's six pickers, one without
    // "tiff" fails the row even if the other five have it.
    for (const QString &filter : filters) {
        const QStringList suffixes = UserPreferences::filterSuffixes(filter);
        for (const QString &spelling : readableSpellings())
            QVERIFY2(suffixes.contains(spelling), qPrintable(spelling + QStringLiteral(" not in ") + filter));
        QVERIFY2(!suffixes.contains(QStringLiteral("svg")), qPrintable(filter));
    }
}

// Qt's own dialog, as the image panel's picker opens it, lists the pictures
// of a folder whatever the case of their names, and no other file.
void TestPictureDialogs::dialogListsPicturesWhateverTheirCase()
{
    QTemporaryDir folder;
    QStringList pictures = {QStringLiteral("IMG_0001.JPG"), QStringLiteral("Plan.Png"),
                            QStringLiteral("photo.jpeg")};
    if (QImageReader::supportedImageFormats().contains("tif"))
        pictures << QStringLiteral("scan.tif") << QStringLiteral("SCAN2.TIFF");
    for (const QString &name : std::as_const(pictures))
        QVERIFY(!TestSupport::writePicture(folder.filePath(name), {8, 8}, Qt::red).isEmpty());
    // The file the dialog has to leave out: it is not among the expected names.
    QVERIFY(TestSupport::writeFile(folder.filePath(QStringLiteral("notes.txt")), "notes"));

    LxImageProWidget panel;
    QFilePickerCtrl *picker = pickerOf(panel, QStringLiteral("pNormalFilePickerCtrl"));
    QVERIFY(picker);
    picker->setFilePath(folder.path());
    QStringList listed;
    // The click in the second function opens the dialog, and the first function works on it while
    // it is open.
    const bool opened = TestSupport::whileModal(
        [&](QWidget *window) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            QVERIFY(dialog);
            // The checks below return from this lambda when they fail; the guard closes the dialog
            // on those ways out too, so it is not left waiting.
            const auto close = qScopeGuard([dialog] { dialog->reject(); });
            auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
            QVERIFY(view);
            // Reads the rows below the view's root, that is, what the dialog lists after
            // filtering, not what the folder holds.
            const auto names = [view] {
                QStringList shown;
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row)
                    shown << view->model()->index(row, 0, root).data().toString();
                // Both lists are sorted alike, so the dialog's own order does not matter:
                // IMG_0001.JPG, photo.jpeg, Plan.Png, scan.tif, SCAN2.TIFF.
                shown.sort(Qt::CaseInsensitive);
                return shown;
            };
            QStringList expected = pictures;
            expected.sort(Qt::CaseInsensitive);
            // The dialog's file model reads the folder in the background, so the names are read
            // again until they match or the time is up.
            QTRY_COMPARE_WITH_TIMEOUT(names(), expected, workWaitMs);
            listed = names();
        },
        [&] { picker->findChild<QPushButton *>(QStringLiteral("pBrowseBtn"))->click(); });
    QVERIFY(opened);
    // Filled only after the comparison held, so an empty list means the lambda was left early.
    QVERIFY(!listed.isEmpty());
}

QTEST_MAIN(TestPictureDialogs)
#include "tst_picturedialogs.moc"
