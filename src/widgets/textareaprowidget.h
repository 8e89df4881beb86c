// The property panel of a text area: geometry and anchor, the text with its
// font, colour and alignment, and the background, border and scroll-bar
// colours with their opacities, written straight into the bound item.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>

class LxDocument;
class QGraphicsItem;
class TextAreaItem;
class Ui_TextAreaProWidget;

class TextAreaProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit TextAreaProWidget(QWidget *parent = nullptr);
    ~TextAreaProWidget() override;

    // Another project's document lets go of the bound item.
    void setDocument(LxDocument *document);
    // Binds the first text area among the items and shows it; a list
    // without one leaves the panel as it is.
    void setItems(QList<QGraphicsItem *> items);

    Ui_TextAreaProWidget *form() const { return ui.get(); }
    QList<TextAreaItem *> boundItems() const { return items; }
    // An item being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(TextAreaItem *item);

private slots:
    void editingFinished();
    void fontChanged(QFont font);
    void colorChanged(QColor fonColor);
    void textChanged();
    void bgColorChanged();
    void bdColorChanged();
    void sbColorChanged();
    void bgAlphaChanged(int value);
    void bdAlphaChanged(int value);
    void sbAlphaChanged(int value);
    void LeftClick(bool);
    void CenterClick(bool);
    void RightClick(bool);
    void Anchor(int value);

private:
    // Checks the button of the alignment the item paints: centre for 2,
    // right for 3, left for anything else.
    void showAlignment(int alignStyle);
    void setAlignment(int alignStyle);

    std::unique_ptr<Ui_TextAreaProWidget> ui;
    QPointer<LxDocument> document;
    QList<TextAreaItem *> items;
    bool connected = false;
};
