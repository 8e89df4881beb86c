// The property panel of the loading bar: its size, corner, anchor, colours
// and loading text. Every edit goes into the bar and into the publish
// settings of the bar's own project.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>

class LxDocument;
class LxProgressBar;
class QGraphicsItem;
class PublishSettings;
class Ui_LxProgressBarProWidget;

class LxProgressBarProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit LxProgressBarProWidget(QWidget *parent = nullptr);
    ~LxProgressBarProWidget() override;

    // Another project's document lets go of the bound bar.
    void setDocument(LxDocument *document);
    // Binds the first loading bar among the items and shows it; a list
    // without one leaves the panel as it is.
    void setItems(QList<QGraphicsItem *> items);

    Ui_LxProgressBarProWidget *form() const { return ui.get(); }
    QList<LxProgressBar *> boundItems() const { return items; }
    // A bar being deleted leaves the panel; the panel never reaches it again.
    void forgetItem(LxProgressBar *item);

private slots:
    void Anchor(int id);
    void editingFinished();
    void BgColorChanged(QColor color);
    void BarColorChanged(QColor color);
    void TextColorChanged(QColor color);
    void TextStateChanged(int state);

private:
    // The bound bar's project settings; null without a bar or project.
    PublishSettings *settings() const;

    std::unique_ptr<Ui_LxProgressBarProWidget> ui;
    QPointer<LxDocument> document;
    QList<LxProgressBar *> items;
    bool connected = false;
};
