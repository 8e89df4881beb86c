// Helpers shared by the test executables.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QGroupBox;
class QImage;
class QKeySequence;
class QLineEdit;
class QScrollArea;
class QWidget;
class LxDocument;
class WidgetItem;

namespace TestSupport {

// Points the settings store and the publish settings file at a fresh
// temporary folder for the life of the process, so that tests never read
// or write the user's files and parallel runs never share one.
void isolateConfiguration();

// The folder of fixture files under tests/data.
QString dataPath(const QString &relative = QString());

// Where the group box's style puts its title, and where the title's ink
// falls on that line (its text's tight box), in the box's coordinates.
QRect groupTitleRect(const QGroupBox *box);
QRect groupTitleInk(const QGroupBox *box);

// Writes a picture of one colour, in the format its suffix names, making
// the folders on the way; returns the path, or empty text when it failed.
QString writePicture(const QString &path, const QSize &size, const QColor &colour);

// Writes a PNG of noise cut off after half its bytes: its header reads, its
// pixels do not. Returns the path, or empty text when it failed.
QString writeCutPicture(const QString &path, const QSize &size);

// Writes a JPEG of a 256 x 128 pattern cut to 60 % of its bytes, as an
// interrupted copy leaves it: it decodes, its lower part made up. Returns
// the path, or empty text when it failed.
QString writeCutJpeg(const QString &path);

// Writes the bytes to a new file at path, making its folder; false on failure.
bool writeFile(const QString &path, const QByteArray &content);

// The opening of a file of the kind the extension names, as publishing tells
// it by content: "mp3" an MP3 sound (an ID3 tag and a frame), "flv" an FLV
// video, "swf" a Flash movie, then text; the text alone for any other.
QByteArray mediaContent(const QString &suffix, const QByteArray &text = "media");
// Writes mediaContent() of the path's extension to a new file at path.
bool writeMedia(const QString &path, const QByteArray &text = "media");

// The bytes of the file; empty when it cannot be read.
QByteArray readAll(const QString &path);

// Copies the folder with everything inside it to a new folder; false when
// something could not be copied.
bool copyFolder(const QString &from, const QString &to);

// Every file and folder below the folder (hidden ones too), relative to it,
// sorted.
QStringList entriesBelow(const QString &folder);
// Every file below the folder as "relative/path WxH", its size as a
// picture, sorted.
QStringList filesWithSizes(const QString &folder);
// Every file below the folder, hidden ones too, relative to it and sorted.
QStringList filesBelow(const QString &folder);

// Writes a stand-in for every file the document's widgets name that is not
// there (pictures, thumbnails, videos, movies), against its project folder,
// so that a publish run finds them all; false when one could not be written.
bool writeItemMedia(const LxDocument &document);

// The item's content as the stage paints it while the skin is edited
// (paintContent, then paintEditorMarks, origin at the content's corner), on
// a transparent ground of the rect's size.
QImage paintedContent(WidgetItem &item);

// Writes stand-ins for the Flash viewer's files ("movie" and "loader") and
// for every file of the HTML5 player (its own path inside the folder as its
// text) into the folder, then installs the default pictures there
// (installDefaultPictures), which makes it the Resources folder; false when
// a file could not be written.
bool installTourPlayers(const QString &resourcesFolder);

// Copies the default button, hotspot and radar pictures and the close
// button's that ship beside the program into <resourcesFolder>/button,
// /hotspot, /radar and /common and makes that folder
// the preferences' Resources folder; false when a picture could not be
// copied.
bool installDefaultPictures(const QString &resourcesFolder);

// Clicks the button, which opens its menu, and clicks the menu's entry of
// that text, as the author would; false when there was no such entry.
bool chooseFromButtonMenu(QAbstractButton *button, const QString &entryText);

// Presses the keys (the first combination of the sequence) in the window as
// the author does. The window's shortcuts answer only while it is the active
// window, which the desktop gives back once a dialog or menu over it has gone
// (a question, an open's progress), a moment later and later still on a busy
// machine: asks for the activation as the desktop does and waits for it
// first. False, with a warning, when the window did not become active.
bool pressInActiveWindow(QWidget *window, const QKeySequence &keys);

// Gives the line edit the focus, replaces its text by typing and presses Enter.
void typeAndEnter(QLineEdit *edit, const QString &text);

// Types the project's name and parent folder into the new-project wizard
// and moves its size choice that many rows down with the arrow key.
void fillProjectWizard(QWidget *wizard, const QString &name, const QString &parentFolder, int sizeRowsDown);

// Clicks, or double-clicks, the cell at row and column 0 of the view.
void clickRow(QAbstractItemView *view, int row);
void doubleClickRow(QAbstractItemView *view, int row);

// Scrolls the area as an author does with its scroll bars, as little as
// shows the widget whole (its top, when it is taller than the view). Unlike
// QScrollArea::ensureWidgetVisible, which shows a field's text cursor, the
// whole widget counts.
void scrollIntoView(QScrollArea *area, const QWidget *widget);

// Double-clicks the widget at pos with the left button as a real mouse does:
// press, release, double-click, release.
void doubleClickAt(QWidget *widget, QPoint pos);

// Runs action, and each work in turn on the next modal dialog that comes up
// while it runs (progress dialogs aside), once that dialog shows (or the
// desktop shows it in a window of its own: then the dialog never comes on
// the screen); each work must close its dialog. Returns how many dialogs
// were handled.
int handleModals(const QList<std::function<void(QWidget *)>> &works, const std::function<void()> &action);

// The same for one dialog: false when no modal dialog came up.
inline bool whileModal(const std::function<void(QWidget *)> &work, const std::function<void()> &action)
{
    return handleModals({work}, action) == 1;
}

} // namespace TestSupport
