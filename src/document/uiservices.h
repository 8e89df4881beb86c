// Modal message boxes, file, colour and font dialogs and URL opening, in one
// replaceable place: the program shows real dialogs, tests install a fake.
#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QProgressDialog;
class QPushButton;
class QUrl;
class QWidget;

class UiServices
{
public:
    // One message box: what the author sees and which buttons he may press.
    struct Message
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString styleSheet;
        // What the text counts (files, mostly), a line each: shown in a
        // scrolling area under the text, so that the box keeps to its screen
        // however long the list is.
        QString details;
        // Words of the question's own in place of a button's standard text
        // ("Keep Mine" on Save); the button pressed is still returned.
        QMap<QMessageBox::StandardButton, QString> buttonTexts;
    };

    // The dark look of the message boxes the program builds itself.
    static const QString darkStyleSheet;

    // What a window frame's title bar may take of a screen's height, while
    // the frame is not known yet.
    static constexpr int titleBarRoom = 40;

    virtual ~UiServices();

    // Makes a dialog built without a parent the parent's dialog all the
    // same: modal, kept above the parent's window and centred on it. As a
    // child of the parent it would take the style sheets of every panel and
    // dialog around the parent (white captions for a dark ground, a swatch's
    // white ground) and might read white on white; a window of its own takes
    // the application's look alone. The real dialogs here are opened so, and
    // so is every dialog of Qt's own the program opens for a parent elsewhere
    // (its progress dialogs).
    static void standApart(QDialog &dialog, QWidget *parent);

    // Makes a progress dialog's Cancel one that only a click presses, and the
    // dialog's own Escape: as Qt makes it, it takes the focus as the dialog's
    // default button, and Return or Space typed for another window (a field
    // the author was filling in) would end the run. Returns it (null where
    // the dialog has none).
    static QPushButton *cancelOnlyByHand(QProgressDialog &dialog);

    // The services in use: the installed one, else the real dialogs.
    static UiServices &instance();
    // Puts services in place (not owned; null puts the real dialogs back)
    // and returns the ones they replace.
    static UiServices *install(UiServices *services);

    // Shows the message modally and returns the button pressed. The box
    // keeps to its screen: its details are shown from the start, and a text
    // taller than the screen leaves there the lines that fit, says how many
    // more there are, and puts them at the head of the details. Enter
    // presses defaultAnswer and Escape answerChangingNothing, whatever order
    // the desktop puts the buttons in.
    virtual QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message);

    // Of the buttons, the answer that changes nothing: Cancel, else No, else
    // Abort or Close; a box that only tells something has Ok.
    static QMessageBox::StandardButton answerChangingNothing(QMessageBox::StandardButtons buttons);
    // What Enter answers: the message's default, or else the answer that
    // changes nothing.
    static QMessageBox::StandardButton defaultAnswer(const Message &message);

    QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // File and folder choices; an empty result means the author cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter);
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter);
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir);

    // An invalid colour means the author cancelled.
    virtual QColor color(QWidget *parent, const QColor &initial, const QString &title = QString());
    // *accepted tells whether the author chose a font. The dialog opens on
    // the font's own style, and what the author leaves as it showed it stays
    // as initial has it: OK without a change gives initial back.
    virtual QFont font(QWidget *parent, const QFont &initial, const QString &title, bool *accepted);

    // Hands the address to the desktop (browser, file manager); false when it refused.
    virtual bool openUrl(const QUrl &url);

private:
    // The files chosen in an open dialog of the file mode (QFileDialog::FileMode).
    static QStringList chosenFiles(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter, int mode);
};
