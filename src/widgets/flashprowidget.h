// The property panel of a Flash item: name, size and corner, anchor, movie
// file, background colour and click actions, written straight into the
// bound item without undo.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>

class FlashItem;
class LxDocument;
class QGraphicsItem;
class Ui_FlashProWidget;

class FlashProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit FlashProWidget(QWidget *parent = nullptr);
    ~FlashProWidget() override;

    void setDocument(LxDocument *document);
    // Binds the first Flash item among the items and shows it; a list
    // without one leaves the panel as it is.
    void setItems(QList<QGraphicsItem *> items);

    Ui_FlashProWidget *form() const { return ui.get(); }
    QList<FlashItem *> boundItems() const { return items; }
    // An item being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(FlashItem *item);

private slots:
    void bgColorChanged();
    void editingFinished();
    void filePathChanged();
    void Anchor(int loc);

private:
    std::unique_ptr<Ui_FlashProWidget> ui;
    QPointer<LxDocument> document;
    QList<FlashItem *> items;
    bool connected = false;
};
