// The modal editor of a widget's hover hint: its text, font, colour and two
// times, with the text rendered into a transparent picture for the published
// tour. The panels of the kinds that carry hints run it through editHint.
#pragma once

#include "items/hoverhint.h"

#include <QColor>
#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QString>

#include <memory>

namespace Ui {
class Hint;
}

class Hint : public QDialog
{
    Q_OBJECT

public:
    explicit Hint(QWidget *parent = nullptr);
    ~Hint() override;

    // Shows the members in the form.
    void updateUi();
    // Renders the text as the text field lays it out (so only after the
    // dialog has been shown) onto a transparent picture and writes it to
    // imagePath, in the format its suffix names, creating missing folders
    // inside projectFolder, never through a link out of it. False, with
    // errorText, when the picture cannot be made or written.
    bool saveImage();
    QString errorText() const { return m_errorText; }

    // What the dialog edits; the form writes back into them while it runs.
    QString text;
    QFont font;
    QColor color;
    float triggerTime = 0.5f; // seconds
    float displayTime = 2.0f; // seconds
    QString imagePath;
    QString projectFolder;

public slots:
    void accept() override;

private slots:
    void fontChanged(const QFont &font);
    void colorChanged(const QColor &color);
    void editingFinished();
    void textChanged();

private:
    void showTextColor(const QColor &color);

    std::unique_ptr<Ui::Hint> ui;
    QString m_errorText;
};

// Which of an item's hint pictures a path is for: the hover hint, or the
// hint a toggle button shows in its toggled state.
enum class HintPicture { Hover, Toggle };

// The picture of an item's hint: <project folder>/resource/image/<name>_hint.png
// (or _toggle_hint.png), the name made safe as a file name. A panel passes the
// document's project file path and the item's name:
//     hintImagePath(document->filePath(), item->name)
QString hintImagePath(const QString &projectFilePath, const QString &itemName,
                      HintPicture picture = HintPicture::Hover);

// Runs the hint editor on a hint and, when the author accepts, saves the
// picture at imagePath inside the project's folder; only then does hint take the edited values and the
// path, and the result is true. Cancel changes nothing; a picture that
// cannot be saved is reported in a warning and changes nothing either. A
// panel's hint button does:
//     HoverHint hint = <the item's hint values>;
//     if (editHint(hint, hintImagePath(projectFile, item->name), projectFolder)) {
//         <store hint back into the item>;
//         pTipsTextLineEdit->setText(hint.text);
//     }
bool editHint(HoverHint &hint, const QString &imagePath, const QString &projectFolder, QWidget *parent = nullptr);

// A panel's hint button: runs editHint on the hint of the item the panel
// edits (the first bound one), its picture named after the item in the
// document's project. When the author accepts, the item keeps the edited hint
// and shownText shows its text. The bound items are read again after the
// editor closes, so an item deleted meanwhile is never written to. Nothing
// happens without an item or a document.
template <class Item, class Document>
void editBoundHint(QWidget *panel, const QList<Item *> &bound, const Document *document,
                   HoverHint Item::*field, QLineEdit *shownText, HintPicture picture = HintPicture::Hover)
{
    Item *item = bound.isEmpty() ? nullptr : bound.first();
    if (!item || !document)
        return;
    HoverHint hint = item->*field;
    if (!editHint(hint, hintImagePath(document->filePath, item->name, picture),
                  QFileInfo(document->filePath).absolutePath(), panel)
        || bound.isEmpty()
        || bound.first() != item)
        return;
    item->*field = hint;
    shownText->setText(hint.text);
}
