// The property panel of a thumbnail strip: its size and place, row or
// column, the scroll-arrow colour, the scene names with their font and
// colour, the anchor, the cell size and the cell colours. Edits go straight
// into the bound strip, without undo.
#pragma once

#include <QFont>
#include <QList>
#include <QScrollArea>

#include <memory>

class QGraphicsItem;
class ThumbnailItem;
struct GeometryFields;
struct Ui_ThumbnailProWidget;

class ThumbnailProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit ThumbnailProWidget(QWidget *parent = nullptr);
    ~ThumbnailProWidget() override;

    // Binds the strips among the items (the first one is edited) and shows
    // its values; after a list without a strip the panel edits nothing and
    // shows what it showed. Filling the form writes nothing into the strip.
    void setItems(QList<QGraphicsItem *> items);

    QList<ThumbnailItem *> boundItems() const { return items; }
    // A strip being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(ThumbnailItem *item);

private slots:
    void Anchor(int loc);
    void editingFinished();
    void normalbgcolor();
    void overbgcolor();
    void clickbgcolor();
    void slidebgcolor();
    void isShowSceneName();
    void styleChanged();
    void fontChanged(QFont font);
    void SceneNamecolor();

private:
    void fill(ThumbnailItem *item);
    GeometryFields geometryFields() const;

    std::unique_ptr<Ui_ThumbnailProWidget> ui;
    QList<ThumbnailItem *> items;
};
