// The property panel of a video item: name, size and corner, the video and
// poster files, the colours and style of the control bar, the play options,
// the anchor and the click actions, written straight into the bound item
// without undo.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>

class LxDocument;
class QGraphicsItem;
class Ui_VideoProWidget;
class VideoItem;

class VideoProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit VideoProWidget(QWidget *parent = nullptr);
    ~VideoProWidget() override;

    void setDocument(LxDocument *document);
    // Binds the first video item among the items and shows it; a list
    // without one leaves the panel as it is.
    void setItems(QList<QGraphicsItem *> items);

    Ui_VideoProWidget *form() const { return ui.get(); }
    QList<VideoItem *> boundItems() const { return items; }
    // An item being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(VideoItem *item);

private slots:
    void filePathChanged();
    void editFinished();
    void BgColorChanged();
    void TrackColorChanged();
    void SlideColorChanged();
    void InitEndfilePathChanged();
    void LoopStateChanged();
    void AutoPlayChanged();
    void StyleChanged();
    void Anchor(int loc);

private:
    // The chosen file's absolute path when it exists in the bound item's
    // project; empty otherwise.
    QString chosenFile(const QString &shown) const;

    std::unique_ptr<Ui_VideoProWidget> ui;
    QPointer<LxDocument> document;
    QList<VideoItem *> items;
    bool connected = false;
};
