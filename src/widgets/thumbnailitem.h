// A strip of scene thumbnails in the viewer's skin: one cell per panorama,
// each a small picture with the scene's name under it, in a row or a column.
// The published viewer draws the strip from the sizes, colours, names and
// pictures kept here; the stage only shows how it will look, with scroll
// arrows when the cells do not all fit.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QVector>

#include <functional>
#include <utility>

class LxDocument;
class ThumbnailProWidget;

class ThumbnailItem : public WidgetItem
{
public:
    enum { Type = WidgetType::typeId(WidgetType::Thumbnail) };

    // Told the progress of a run in percent (0 first, 100 last); answers
    // false when the author cancelled.
    using Progress = std::function<bool(int percent)>;

    // What a run of generateThumbnails came to.
    struct GenerateResult
    {
        bool cancelled = false;
        // The panoramas whose picture could not be read or whose thumbnail
        // could not be written, by name, in list order.
        QStringList failed;
    };

    explicit ThumbnailItem(QGraphicsItem *parent = nullptr);
    // The look and the cells; not the actions, the position or the centre.
    ThumbnailItem(const ThumbnailItem &other);
    ~ThumbnailItem() override;

    int type() const override;
    ContextMenu contextMenu() const override { return ContextMenu::None; }
    void walkFilePaths(FilePathWalk &walk) override;
    PanoramaTie tieToPanorama(int, const QString &panoramaName) const override
    {
        return sceneNames.contains(panoramaName) ? PanoramaTie::StripThumbnail : PanoramaTie::None;
    }

    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Stores the style (0 a row, anything else a column) and makes the
    // strip exactly three cells long, without gaps or name bands. On the
    // stage, the style and the new size are one undo step.
    void setStyle(int style);
    // The style.
    QVariant sizingSettings() const override;
    void restoreSizingSettings(const QVariant &settings) override;

    // One thumbnail file per panorama of the document, in its
    // "resource/image" folder, and one cell for each. The panorama is decoded
    // at the cell's size where its format allows. Two panoramas of one run
    // whose files share a name get numbered thumbnails; a format that cannot
    // be written is saved as PNG with ".png" added. A panorama that cannot be
    // read, or whose thumbnail cannot be written, still gets its cell and is
    // named in the result. Without a document, a project folder or
    // panoramas nothing changes. A cancelled run keeps the files written so
    // far and leaves the cells made so far.
    GenerateResult generateThumbnails(LxDocument *document, const Progress &progress = Progress());
    bool makesPanoramaPictures() const override { return true; }
    bool makePanoramaPictures(LxDocument *document, const Progress &progress, QStringList *failed) override;
    // Rebuilds the pictures from the file names, which are relative to the
    // document's project folder ("/" or "\" between the parts). A name that
    // leads out of that folder, or a file that cannot be read, gives an
    // empty picture in its place.
    void loadThumbnails(LxDocument *document);
    // The picture file of a cell's entry in fileNames, as an absolute path;
    // empty when the entry is empty or leads out of the document's project
    // folder, or there is no document.
    static QString thumbnailPath(const LxDocument *document, const QString &entry);

    // For the published tour: the cells' names, one 17-pixel row each,
    // cellWidth wide; a null image without cells.
    QImage sceneNameImage() const;
    // Into the folder: "tbSceneName.png" with sceneNameImage; nothing
    // without cells.
    bool saveSceneNameImage(const QString &folder) const;
    // The two scroll arrows and two blank pictures of the published tour,
    // each with the end of its file name after the item's name, in this
    // order: "_scroll1.png", "_scroll2.png", "_normal_scroll1.png",
    // "_normal_scroll2.png".
    QVector<std::pair<QString, QImage>> scrollButtonPictures();
    // Into the folder, each named after the item (made safe as a file name)
    // and its end: <name>_scroll1.png and so on.
    bool saveScrollButtonImages(const QString &folder);

    // The label of a cell: the thumbnail's file name less "Thumbnail_",
    // up to its first ".".
    static QString cellName(const QString &fileName);
    // The thumbnail name of a panorama file: "Thumbnail_" and its file name,
    // with ".png" added when Qt cannot write its format.
    static QString thumbnailFileName(const QString &panoramaPath);

    static int nameCounter;

    QPointer<ThumbnailProWidget> panel; // the panel that last bound this strip
    int style = 0;
    int cellWidth = 80;
    int cellHeight = 40;
    QColor slideColor = QColor(247, 229, 255);
    QColor normalColor = QColor(132, 243, 81);
    QColor clickColor = QColor(255, 255, 255);
    QColor overColor = QColor(255, 255, 255);
    bool isShowName = true;
    QFont nameFont;
    QStringList fileNames; // relative to the project folder, "/" between parts
    QStringList sceneNames;
    QList<QPixmap> thumbnails;
    QRect cellRect; // the cell being drawn
    QColor nameColor = QColor(1, 1, 1);
    QVector<QPoint> backArrow;
    QVector<QPoint> forwardArrow;
    int anchor = 7;
};
