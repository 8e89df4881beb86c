// The property panel of a combo box: geometry and anchor, the data style
// that fills its entries from the project, its colours and its font,
// written straight into the bound box without undo.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>

class ComboxItem;
class LxDocument;
class QGraphicsItem;
class Ui_ComboxProWidget;

class ComboxProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit ComboxProWidget(QWidget *parent = nullptr);
    ~ComboxProWidget() override;

    // The project whose panoramas, maps or tours name the entries. Another
    // project's document lets go of the bound box.
    void setDocument(LxDocument *document);
    // Binds the first combo box among the items and shows it; a list
    // without one leaves the panel as it is.
    void setItems(QList<QGraphicsItem *> items);

    Ui_ComboxProWidget *form() const { return ui.get(); }
    QList<ComboxItem *> boundItems() const { return items; }
    // A box being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(ComboxItem *item);

private slots:
    void Anchor(int value);
    void editingFinished();
    void BgColorChanged();
    void borderColorChanged();
    void ScrollButtonColorChanged();
    void SelBgColorChanged();
    void StyleChanged();
    void fontChanged(QFont font);
    void colorChanged(QColor fonColor);

private:
    std::unique_ptr<Ui_ComboxProWidget> ui;
    QPointer<LxDocument> document;
    QList<ComboxItem *> items;
    bool connected = false;
};
