// The property panel of an image: name, size and corner, picture, display
// mode, anchor and click actions, written straight into the bound image
// without undo.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>

class ImageItem;
class LxDocument;
class QGraphicsItem;
class Ui_LxImageProWidget;

class LxImageProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit LxImageProWidget(QWidget *parent = nullptr);
    ~LxImageProWidget() override;

    // The project whose folder takes imported pictures. Another project's
    // document lets go of the bound image, which belongs to the old one.
    void setDocument(LxDocument *document);
    // Binds the first image among the items and shows it; a list without
    // one leaves the panel as it is.
    void setItems(QList<QGraphicsItem *> items);

    Ui_LxImageProWidget *form() const { return ui.get(); }
    QList<ImageItem *> boundItems() const { return items; }
    // An image being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(ImageItem *item);

private slots:
    void Anchor(int value);
    void editingFinished();
    void normalFilePathChanged();
    void currentIndexChanged(int index);

private:
    // Shows the image's size and corner; at Actual Size the picture gives
    // the size, which the fields then show but do not take.
    void showGeometry(const ImageItem &item);

    std::unique_ptr<Ui_LxImageProWidget> ui;
    QPointer<LxDocument> document;
    QList<ImageItem *> items;
    bool connected = false;
};
