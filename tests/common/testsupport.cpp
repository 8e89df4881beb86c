/*
 * Gives tests a private configuration, files to work on and ways to operate widgets as a user
 * would. The file writers build on writeFile() or writePicture() and report failure through their
 * result, so a test can check the setup before it relies on it. The widget helpers send events
 * through QTest. Where a menu or dialog blocks its caller in an event loop of its own, the helper
 * starts a timer first and does its work from inside that loop.
 */
#include "testsupport.h"

#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "panels/qdirpickerctrl.h"
#include "publish/html5publisher.h"
#include "items/widgetitem.h"
#include "widgets/flashitem.h"
#include "widgets/imageitem.h"
#include "widgets/statepictureitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"
#include "workwait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace TestSupport {

void isolateConfiguration()
{
    // Being static, the folder is made on the first call and removed when the process ends; later
    // calls set the same paths again.
    static QTemporaryDir configDir;
    qputenv("SKYLOOM_CONFIG_DIR", QFile::encodeName(configDir.path()));
    // The home folder too: the default work space and output folder may lie
    // there, and tests never write into the user's.
    const QString home = QDir(configDir.path()).filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    // And the desktop's configuration folder, which a run may name for its
    // platform theme (read as the application was made): Qt's file dialogs
    // keep the folders they showed there, which later runs would list.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(home).filePath(QStringLiteral(".config"))));
}

QString dataPath(const QString &relative)
{
#ifdef SKYLOOM_TEST_DATA_DIR
    const QString root = QStringLiteral(SKYLOOM_TEST_DATA_DIR);
#else
    // Without the compiled-in path the result depends on the folder the test was started from.
    // Neither way checks that the file exists.
    const QString root = QDir::currentPath() + QStringLiteral("/data");
#endif
    return relative.isEmpty() ? root : QDir(root).filePath(relative);
}

QRect groupTitleRect(const QGroupBox *box)
{
    // The option is filled by hand because QGroupBox::initStyleOption() is protected. It has to
    // match what the box paints with: the check box, for one, can shift the label.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

QRect groupTitleInk(const QGroupBox *box)
{
    const QRect title = groupTitleRect(box);
    const QFontMetrics metrics = box->fontMetrics();
    // Centres the text line in the title's rectangle, then goes down to the baseline, from which
    // tightBoundingRect() measures. With top 0, height 20, a font height of 16 and an ascent of
    // 12, the baseline is 0 + 2 + 12 = 14.
    const int baseline = title.top() + (title.height() - metrics.height()) / 2 + metrics.ascent();
    return metrics.tightBoundingRect(box->title()).translated(title.left(), baseline);
}

QString writePicture(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path))
        return QString();
    return path;
}

QString writeCutPicture(const QString &path, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, and the multiplication wraps as unsigned
    // arithmetic does. Noise hardly compresses, so half of the file still reaches well into the
    // pixel data; one flat colour would leave a tiny file.
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1103515245u + 12345u;
            image.setPixel(x, y, noise >> 8);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first, so that its full length is known before the cut. An
    // empty size makes a null image, whose save fails, and the result is empty text.
    if (!image.save(&buffer, "PNG") || !writeFile(path, png.left(png.size() / 2)))
        return QString();
    return path;
}

QString writeCutJpeg(const QString &path)
{
    QImage pattern(256, 128, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        // Each channel stays within a byte: x ends at 255, the product is taken modulo 256, and y
        // * 2 ends at 254.
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb(x, (x * y) % 256, y * 2));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Multiplies before dividing, since 6 / 10 alone is 0 in whole numbers: 10000 bytes become
    // 6000.
    if (!pattern.save(&buffer, "JPG") || !writeFile(path, jpeg.left(jpeg.size() * 6 / 10)))
        return QString();
    return path;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    // The result of mkpath() needs no check: without the folder the open below fails. A file
    // already at the path is emptied first, a short write counts as failure, and empty content
    // succeeds.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An empty file and an unreadable one give the same result; a test that must tell them apart
    // has to check for the file separately.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        // Folders are copied by recursion, files by QFile::copy(), which refuses to replace an
        // existing file, so the target should be fresh. The first failure ends the work and leaves
        // what was copied so far.
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

namespace {

QStringList pathsBelow(const QString &folder, QDir::Filters filters)
{
    QStringList paths;
    QDirIterator it(folder, filters, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting lets tests compare the list with a fixed one.
    paths.sort();
    return paths;
}

} // namespace

QStringList entriesBelow(const QString &folder)
{
    // QDir::System adds entries such as pipes and sockets, which filesBelow() does not ask for.
    return pathsBelow(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList filesBelow(const QString &folder)
{
    return pathsBelow(folder, QDir::Files | QDir::Hidden);
}

QStringList filesWithSizes(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Asks for the size without decoding the pixels, so a picture from writeCutPicture() still
        // shows its full size. A file that is no readable picture is listed with -1x-1.
        const QSize size = QImageReader(path).size();
        files << QStringLiteral("%1 %2x%3").arg(QDir(folder).relativeFilePath(path)).arg(size.width()).arg(size.height());
    }
    files.sort();
    return files;
}

QByteArray mediaContent(const QString &suffix, const QByteArray &text)
{
    const QString kind = suffix.toLower();
    // The lengths are spelled out because these openings contain zero bytes, at which a QByteArray
    // made from the bare literal would end. The suffix is compared in lower case, so "MP3" and
    // "mp3" give the same bytes.
    if (kind == QLatin1String("mp3"))
        return QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + QByteArray("\xff\xfb\x90\x64", 4) + text;
    if (kind == QLatin1String("flv"))
        return QByteArray("FLV\x01\x05\x00\x00\x00\x09\x00\x00\x00\x00", 13) + text;
    if (kind == QLatin1String("swf"))
        return QByteArray("FWS\x0a", 4) + text;
    return text;
}

bool writeMedia(const QString &path, const QByteArray &text)
{
    return writeFile(path, mediaContent(QFileInfo(path).suffix(), text));
}

bool writeItemMedia(const LxDocument &document)
{
    QStringList pictures;
    QStringList media;
    for (const WidgetItem *item : document.itemsWithActions()) {
        if (const auto *stateItem = dynamic_cast<const StatePictureItem *>(item))
            pictures << stateItem->normalImage;
        else if (const auto *image = dynamic_cast<const ImageItem *>(item))
            pictures << image->normalImage;
        else if (const auto *strip = dynamic_cast<const ThumbnailItem *>(item))
            pictures << strip->fileNames;
        else if (const auto *video = dynamic_cast<const VideoItem *>(item))
            media << video->filePath;
        else if (const auto *movie = dynamic_cast<const FlashItem *>(item))
            media << movie->filePath;
    }
    const QDir folder(document.projectFolder());
    // Gives the path to write, or empty text when there is nothing to do: the name is empty or the
    // file exists. Backslashes become slashes first, so "media\a.flv" in the folder /p gives
    // /p/media/a.flv. The name is taken by value because replace() changes it in place.
    const auto missing = [&folder](QString file) {
        const QString path = folder.absoluteFilePath(file.replace(QLatin1Char('\\'), QLatin1Char('/')));
        return file.isEmpty() || QFileInfo::exists(path) ? QString() : path;
    };
    for (const QString &picture : std::as_const(pictures)) {
        // Checked just before each write rather than for the whole list at once, so a file named
        // by two items is written once.
        const QString path = missing(picture);
        if (!path.isEmpty() && writePicture(path, QSize(8, 8), Qt::red).isEmpty())
            return false;
    }
    for (const QString &file : std::as_const(media)) {
        const QString path = missing(file);
        if (!path.isEmpty() && !writeMedia(path))
            return false;
    }
    return true;
}

QImage paintedContent(WidgetItem &item)
{
    QImage image(item.rect().size().toSize(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill, leftovers would show wherever the item
    // paints nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paintContent(&painter, &option, nullptr);
    item.paintEditorMarks(&painter, &option, nullptr);
    return image;
}

bool chooseFromButtonMenu(QAbstractButton *button, const QString &entryText)
{
    bool found = false;
    // The menu runs its own event loop: the entry is chosen from inside it.
    QTimer::singleShot(0, button, [&found, entryText] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (action->text() == entryText) {
                found = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return found;
}

bool installDefaultPictures(const QString &resourcesFolder)
{
    for (const QString kind : {QStringLiteral("button"), QStringLiteral("hotspot"), QStringLiteral("radar"),
                               QStringLiteral("common")}) {
        const QDir source(QStringLiteral(SKYLOOM_RESOURCES_SOURCE_DIR) + QLatin1Char('/') + kind);
        const QDir target(resourcesFolder + QLatin1Char('/') + kind);
        if (!target.mkpath(QStringLiteral(".")))
            return false;
        const QStringList pictures = source.entryList({QStringLiteral("*.png")});
        // An empty list counts as failure, so a wrong source folder is noticed here and not later
        // as missing pictures.
        if (pictures.isEmpty())
            return false;
        for (const QString &name : pictures) {
            // QFile::copy() does not replace files, so a second call for the same folder returns
            // false.
            if (!QFile::copy(source.filePath(name), target.filePath(name)))
                return false;
        }
    }
    // Set after all copies succeeded; a failed call leaves the preference as it was.
    UserPreferences::instance()->Resources = resourcesFolder;
    return true;
}

bool installTourPlayers(const QString &resourcesFolder)
{
    if (!writeFile(resourcesFolder + QStringLiteral("/LxViewer.swf"), "movie")
        || !writeFile(resourcesFolder + QStringLiteral("/swfobject.js"), "loader"))
        return false;
    // Each file holds its own name, so a test can tell from the content which file ended up where.
    for (const QString &name : Html5Publisher::supportFiles()) {
        if (!writeFile(resourcesFolder + QLatin1Char('/') + name, name.toUtf8()))
            return false;
    }
    return installDefaultPictures(resourcesFolder);
}

bool pressInActiveWindow(QWidget *window, const QKeySequence &keys)
{
    QWidget *top = window->window();
    // The offscreen platform may leave the activation with a dialog that
    // went, where a desktop gives it back to the window under it.
    if (QApplication::activeWindow() != top)
        top->activateWindow();
    if (!QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, workWaitMs)) {
        qWarning("%s never became the active window; the keys %s were not pressed", top->metaObject()->className(),
                 qPrintable(keys.toString()));
        return false;
    }
    // Just the first combination is sent, to the given widget itself and not to its top-level
    // window.
    const QKeyCombination key = keys[0];
    QTest::keyClick(window, key.key(), key.keyboardModifiers());
    return true;
}

void typeAndEnter(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // Deletes explicitly because typing an empty text sends no keys and would leave the old
    // content in place.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void fillProjectWizard(QWidget *wizard, const QString &name, const QString &parentFolder, int sizeRowsDown)
{
    // The fields are found by object name or class and used without a null check, so the wizard
    // must contain them. The selected text gives way to the first key typed.
    auto *nameField = wizard->findChild<QLineEdit *>(QStringLiteral("pNameLineEdit"));
    nameField->selectAll();
    QTest::keyClicks(nameField, name);
    auto *folder = wizard->findChild<QDirPickerCtrl *>()->findChild<QLineEdit *>();
    folder->selectAll();
    QTest::keyClicks(folder, parentFolder);
    auto *size = wizard->findChild<QComboBox *>(QStringLiteral("pComboBox"));
    size->setFocus();
    // Steps from the row chosen at the moment, not from the first one, and stops at the last row.
    for (int i = 0; i < sizeRowsDown; ++i)
        QTest::keyClick(size, Qt::Key_Down);
}

void clickRow(QAbstractItemView *view, int row)
{
    // visualRect() is in viewport coordinates, hence the click on the viewport. The row has to be
    // scrolled into view beforehand.
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void doubleClickRow(QAbstractItemView *view, int row)
{
    const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
    // A double-click follows a click, as it does under a real mouse.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

void scrollIntoView(QScrollArea *area, const QWidget *widget)
{
    const QWidget *form = area->widget();
    if (!form || !form->isAncestorOf(widget))
        return;
    const QRect place(widget->mapTo(form, QPoint(0, 0)), widget->size());
    const QSize view = area->viewport()->size();
    // The far edge is handled first and the near edge second, so that the start wins when both do
    // not fit. With the bar at 0 and room for 200, a widget at 300 of length 50 moves the bar to
    // 150; one of length 400 moves it to 500 and then back to 300.
    const auto scroll = [](QScrollBar *bar, int start, int length, int room) {
        if (start + length > bar->value() + room)
            bar->setValue(start + length - room);
        if (start < bar->value())
            bar->setValue(start);
    };
    scroll(area->horizontalScrollBar(), place.x(), place.width(), view.width());
    scroll(area->verticalScrollBar(), place.y(), place.height(), view.height());
}

void doubleClickAt(QWidget *widget, QPoint pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    // Ends the second press; without it the widget would still take the button as held down.
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// A modal dialog of Qt's that the desktop shows in a window of its own (a
// GTK desktop's file, colour and font dialogs, where a program lets it): the
// dialog itself never comes on the screen, and Qt has no modal window.
static QWidget *dialogShownByDesktop()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // isVisible() is true for such a dialog as well: the attribute keeps it off the screen,
        // but Qt still counts it as shown.
        if (qobject_cast<QDialog *>(window) && window->isVisible() && window->isModal()
            && window->testAttribute(Qt::WA_DontShowOnScreen))
            return window;
    }
    return nullptr;
}

int handleModals(const QList<std::function<void(QWidget *)>> &works, const std::function<void()> &action)
{
    int next = 0;
    // Keeps a dialog that is still closing from being taken for the next one. The QPointer turns
    // null when the dialog is destroyed, so a new dialog at the same address counts as new.
    QPointer<QWidget> handled;
    QTimer poll;
    // An interval of 0 fires whenever an event loop runs, including the one a modal dialog runs
    // inside action().
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            dialog = dialogShownByDesktop();
        if (next >= works.size() || !dialog || !dialog->isVisible() || dialog == handled
            || qobject_cast<QProgressDialog *>(dialog))
            return;
        handled = dialog;
        // Stopped while the work runs, because the work may process events itself and would
        // otherwise let the timer start the next work in the middle of this one.
        poll.stop();
        works.at(next++)(dialog);
        if (next < works.size())
            poll.start();
    });
    poll.start();
    action();
    // Dialogs that open after action() has returned are not handled. With two works and one dialog
    // the result is 1.
    poll.stop();
    return next;
}

} // namespace TestSupport
