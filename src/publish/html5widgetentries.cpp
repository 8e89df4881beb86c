// The widget entries of the HTML5 configuration: hotspots, buttons, images
// and thumbnail strips, with their click actions and copied pictures.
#include "publish/html5publisher.h"

#include "actions/jsstringliteral.h"
#include "actions/lxaction.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactswitchtopano.h"
#include "document/fonttext.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "items/itemkind.h"
#include "publish/html5json.h"
#include "widgets/buttonitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/thumbnailitem.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace {

using Html5Json::jsonInteger;
using Html5Json::jsonReal;
using Html5Json::jsonText;

// Where an entry's top-left corner goes and what it is measured from.
struct EntryPlacement
{
    int left = 0;
    int top = 0;
    int relativePosition = 1; // 1..9: the stage's anchor point; 1 in a window
};

// On the stage: the offset of the item's position (truncated) from the
// stage's anchor point that the item names; an anchor outside 0..8 (a
// hand-edited file) keeps the position, measured from the top-left corner.
// In a window: the position inside it.
EntryPlacement entryPlacement(const WidgetItem &item, int anchor, bool inWindow, const LxDocument &document)
{
    EntryPlacement placement;
    placement.left = int(item.pos().x());
    placement.top = int(item.pos().y());
    if (inWindow || anchor < 0 || anchor > 8)
        return placement;
    Html5Publisher::anchorPosition(placement.left, placement.top, anchor, document.stageWidth, document.stageHeight,
                                   &placement.left, &placement.top);
    placement.relativePosition = anchor + 1;
    return placement;
}

void writeEntryPlacement(Json::Value &entry, const EntryPlacement &placement)
{
    entry["left"] = jsonInteger(placement.left);
    entry["top"] = jsonInteger(placement.top);
}

// The button's font: the family name its text is set in for the player,
// kept as the characters it spells.
const char16_t buttonFontFamily[] = u"\u534e\u6587\u884c\u6977";

// A scene name between single quotes: the body of the JSON string literal
// of the name, with "'" written as \u0027, so that the body reads back
// through any JSON string reader.
QString quotedParamText(const QString &text)
{
    const QString literal = jsStringLiteral(text);
    return literal.mid(1, literal.size() - 2).replace(QLatin1Char('\''), QLatin1String("\\u0027"));
}

// A strip's picture path, "/" between its parts, as the stage reads it:
// relative to the project folder and never leading out of it.
bool isInsideProject(const QString &relative)
{
    return !relative.isEmpty() && !leadsOutOfFolder(relative);
}

void addClickList(Json::Value &entry, const Json::Value &click)
{
    if (!click.isNull())
        entry["actions"]["click"] = click;
}

// The kinds the tour leaves out that its closing notice names, in the order
// it names them. The full-screen bar's own item, the loading bar and the
// grips show nothing of their own and are not named.
std::vector<const ItemKind *> kindsNamedWhenNotShown()
{
    std::vector<const ItemKind *> kinds;
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.html5.notShownName)
            kinds.push_back(&kind);
    }
    std::stable_sort(kinds.begin(), kinds.end(), [](const ItemKind *a, const ItemKind *b) {
        return a->html5.noticeOrder < b->html5.noticeOrder;
    });
    return kinds;
}

} // namespace

void Html5Publisher::noteNotShown(const WidgetItem &item, bool onMap)
{
    // A kind named only on maps (the hotspot) shows in a panorama.
    const ItemKind *kind = ItemKind::forItemType(item.type());
    if (kind && kind->html5.notShownName && (onMap || !kind->html5.namedOnlyOnMaps))
        m_notShownTypes.insert(item.type());
}

QStringList Html5Publisher::notices() const
{
    QStringList notices;
    QStringList names;
    for (const ItemKind *kind : kindsNamedWhenNotShown()) {
        if (m_notShownTypes.contains(kind->itemType()))
            names << QString::fromLatin1(kind->html5.notShownName);
    }
    if (m_picturelessImage)
        names << QObject::tr("images without a picture");
    if (!names.isEmpty())
        notices << QObject::tr("These kinds of items are not shown in the HTML5 tour: %1.")
                       .arg(names.join(QStringLiteral(", ")));
    if (!m_leftOutActions.isEmpty())
        notices << QObject::tr("These click actions are not carried by the HTML5 tour: %1.")
                       .arg(m_leftOutActions.join(QStringLiteral("; ")));
    if (m_playerToolBar)
        notices << QObject::tr("The full-screen bar shows in the HTML5 tour as the player's own bar, at the bottom "
                               "centre of the tour with its buttons drawn as text symbols, wherever it stands on "
                               "the stage.");
    return notices;
}

bool Html5Publisher::showsImage(const WidgetItem &item)
{
    const auto *image = dynamic_cast<const ImageItem *>(&item);
    return !image || !image->normalImage.isEmpty();
}

void Html5Publisher::widgetEntries(const QString &owner, QVector<WidgetItem *> *items, Json::Value &out)
{
    // Placement follows the walk, never the list's name: a panorama may be
    // called "popWindow".
    Q_UNUSED(owner);
    walkItems(items, out, false);
}

void Html5Publisher::walkItems(QVector<WidgetItem *> *items, Json::Value &out, bool inWindow)
{
    Json::Value hotspots;
    if (items) {
        for (WidgetItem *item : *items) {
            if (!item)
                continue;
            const ItemKind *kind = ItemKind::forItemType(item->type());
            switch (kind ? kind->html5.form : ItemKind::Html5NotShown) {
            case ItemKind::Html5Button:
                buttonEntry(*static_cast<ButtonItem *>(item), inWindow);
                break;
            case ItemKind::Html5Thumbnail:
                thumbnailEntry(*static_cast<ThumbnailItem *>(item), inWindow);
                break;
            case ItemKind::Html5Image:
                imageEntry(*static_cast<ImageItem *>(item), inWindow);
                break;
            case ItemKind::Html5Hotspot:
                hotspotEntry(*static_cast<HotspotItem *>(item), hotspots);
                break;
            case ItemKind::Html5WindowContents:
                // The window's own entry goes with the actions that show it.
                walkItems(&static_cast<PopWindow *>(item)->items, out, true);
                break;
            case ItemKind::Html5NotShown:
                noteNotShown(*item, false);
                break;
            }
        }
    }
    // Set by every call, so the last call on out decides what it keeps.
    out["hotspot"] = hotspots;
}

void Html5Publisher::hotspotEntry(HotspotItem &hotspot, Json::Value &hotspots)
{
    // Without a picture of its own a hotspot shows its kind's default, as
    // in the Flash tour; the item keeps what it has.
    const QString picture = hotspot.normalImage.isEmpty() ? hotspot.defaultNormalPicture() : hotspot.normalImage;
    const QString url = QStringLiteral("images/") + publishedPicture(picture, QStringLiteral("images"));

    Json::Value attributes;
    attributes["common"] = jsonText(url);
    attributes["height"] = jsonReal(hotspot.rect().height());
    attributes["hover"] = jsonText(url);
    attributes["id"] = jsonText(hotspot.name);
    // The direction as the stage keeps it, in every projection: the player
    // is the only reader. On a flat picture the stage keeps the picture
    // pixel, which the tour's picture shows where m_walkedPoints puts it.
    const WidgetItem::PanoAnchor &anchor = hotspot.panoAnchor;
    const QPointF shown = m_walkedPoints.shown(QPointF(anchor.imageX, anchor.imageY));
    attributes["pan"] = jsonReal(m_walkingFlatPanorama ? shown.x() : anchor.yaw);
    attributes["textalign"] = "Bottom";
    attributes["tilt"] = jsonReal(m_walkingFlatPanorama ? shown.y() : anchor.pitch);
    attributes["type"] = "common";
    attributes["width"] = jsonReal(hotspot.rect().width());

    Json::Value entry;
    addClickList(entry, clickList(hotspot));
    entry["attributes"] = attributes;
    hotspots.append(entry);
}

void Html5Publisher::buttonEntry(ButtonItem &button, bool inWindow)
{
    // The navigation bar's buttons are the player's own bar.
    if (button.group != 0)
        return;
    const QString picture = button.normalImage.isEmpty() ? button.defaultNormalPicture() : button.normalImage;
    const QString url = QStringLiteral("images/") + publishedPicture(picture, QStringLiteral("images"));
    const EntryPlacement placement = entryPlacement(button, button.anchor, inWindow, *document);

    Json::Value entry;
    addClickList(entry, clickList(button));
    entry["common"] = jsonText(url);
    entry["fontcolor"] = "#33CCFF";
    entry["fontfamily"] = jsonText(QString::fromUtf16(buttonFontFamily));
    entry["height"] = jsonReal(button.rect().height());
    entry["hover"] = jsonText(url);
    entry["id"] = jsonText(button.name);
    entry["isalign"] = "2";
    entry["isbold"] = "true";
    entry["isitalic"] = "false";
    entry["istoggle"] = button.style != ButtonItem::Default ? "true" : "false";
    writeEntryPlacement(entry, placement);
    entry["opacity"] = "100";
    entry["relativeposition"] = jsonInteger(placement.relativePosition);
    entry["text"] = "";
    entry["type"] = inWindow ? "popWindow" : "mainwindow";
    entry["width"] = jsonReal(button.rect().width());
    entry["zindex"] = "4";
    buttons.append(entry);
}

void Html5Publisher::imageEntry(ImageItem &image, bool inWindow)
{
    // Without a picture the player would show an empty frame.
    if (!showsImage(image)) {
        m_picturelessImage = true;
        return;
    }
    const QString url = QStringLiteral("images/") + publishedPicture(image.normalImage, QStringLiteral("images"));
    const EntryPlacement placement = entryPlacement(image, image.anchor, inWindow, *document);

    Json::Value entry;
    addClickList(entry, clickList(image));
    entry["height"] = jsonReal(image.rect().height());
    entry["id"] = jsonText(image.name);
    entry["iscenter"] = "false";
    writeEntryPlacement(entry, placement);
    entry["opacity"] = "100";
    entry["relativeposition"] = jsonInteger(placement.relativePosition);
    entry["sizemode"] = image.displayMode == ImageItem::ActualSize ? "Actual Size" : "Best Fit";
    entry["type"] = inWindow ? "popWindow" : "mainwindow";
    entry["url"] = jsonText(url);
    entry["width"] = jsonReal(image.rect().width());
    entry["zindex"] = "3";
    images.append(entry);
}

void Html5Publisher::thumbnailEntry(ThumbnailItem &strip, bool inWindow)
{
    const QString folder = QStringLiteral("Thumbnail");
    const EntryPlacement placement = entryPlacement(strip, strip.anchor, inWindow, *document);

    Json::Value attributes;
    // The player's frame for the strip, whatever the strip's own size.
    attributes["height"] = "600";
    attributes["id"] = jsonText(strip.name);
    attributes["ishorizontal"] = strip.style == 0 ? "true" : "false";
    attributes["relativeposition"] = jsonInteger(placement.relativePosition);
    attributes["type"] = inWindow ? "popwindow" : "mainwindow";
    attributes["width"] = "800";
    attributes["zindex"] = "0";

    const QString resources = UserPreferences::instance()->Resources;
    const auto navigator = [&](const QString &arrow) {
        const QString url = folder + QLatin1Char('/')
            + publishedPicture(resources + QDir::separator() + arrow, folder);
        Json::Value entry;
        entry["height"] = "80";
        entry["url1"] = jsonText(url);
        entry["url2"] = jsonText(url);
        entry["url3"] = jsonText(url);
        entry["width"] = "32";
        return entry;
    };

    Json::Value container;
    container["borderspace"] = "10";
    container["cellspace"] = "5";
    container["height"] = jsonReal(strip.rect().height());
    writeEntryPlacement(container, placement);
    container["relativeposition"] = "1";
    container["width"] = jsonReal(strip.rect().width());

    const QFont &font = strip.nameFont;
    const int pointSize = font.pointSize(); // -1 for a font sized in pixels
    const int marginTop = qMax(0, int((strip.rect().height() - strip.cellHeight - pointSize) * 0.5));
    Json::Value cells;
    for (int i = 0; i < strip.fileNames.size(); ++i) {
        const QString sceneName = strip.sceneNames.value(i);
        Json::Value cell;
        cell["bgcolor"] = "#EFEBEF00";
        cell["common"] = jsonText(strip.normalColor.name());
        cell["height"] = jsonInteger(strip.cellHeight);
        cell["hover"] = jsonText(strip.overColor.name());
        cell["imgheight"] = jsonInteger(strip.cellHeight);
        cell["imgwidth"] = jsonInteger(strip.cellWidth);
        cell["marginleft"] = "10";
        cell["margintop"] = jsonInteger(marginTop);
        cell["sceneid"] = jsonText(sceneName);
        cell["url"] = jsonText(folder + QDir::separator() + publishedThumbnail(strip.fileNames.at(i)));
        cell["width"] = jsonInteger(strip.cellWidth);

        Json::Value text;
        text["color"] = jsonText(strip.nameColor.name());
        text["content"] = jsonText(sceneName);
        text["fontfamily"] = jsonText(font.family());
        text["fontsize"] = jsonInteger(pointSize);
        // The older weight numbers: Qt's own 400 for a normal font would
        // read as bold.
        text["isbold"] = qt4FontWeight(font.weight()) > 50 ? "true" : "false";
        text["isitalic"] = font.style() != QFont::StyleNormal ? "true" : "false";

        Json::Value entry;
        entry["attributes"] = cell;
        entry["text"] = text;
        cells.append(entry);
    }

    Json::Value entry;
    entry["attributes"] = attributes;
    entry["container"] = container;
    entry["contents"]["content"] = cells;
    entry["leftNavigator"] = navigator(QStringLiteral("left.png"));
    entry["rightNavigator"] = navigator(QStringLiteral("right.png"));
    thumbnails.append(entry);
}

QString Html5Publisher::publishedThumbnail(const QString &fileName)
{
    const QString relative = QDir::cleanPath(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (isInsideProject(relative))
        return publishedPicture(relative, QStringLiteral("Thumbnail"));
    m_sources.noteMissing(fileName);
    return QFileInfo(relative).fileName();
}

Json::Value Html5Publisher::clickList(WidgetItem &item)
{
    Json::Value click;
    QStringList leftOut;
    const auto leaveOut = [&leftOut](const LxAction &action) {
        const QString name = LxAction::typeName(action);
        if (!name.isEmpty() && !leftOut.contains(name))
            leftOut << name;
    };
    const auto noteLeftOut = qScopeGuard([this, &item, &leftOut] {
        if (leftOut.isEmpty())
            return;
        const QString named = QStringLiteral("%1: %2").arg(item.name, leftOut.join(QStringLiteral(", ")));
        if (!m_leftOutActions.contains(named))
            m_leftOutActions << named;
    });
    for (LxAction *action : item.actionModel.actions()) {
        if (const auto *switchAction = dynamic_cast<const LxActSwitchToPano *>(action);
            switchAction && action->type == LxAction::KindLinkPano) {
            // To a flat scene, the view on its picture as the tour shows it.
            LxActSwitchToPano shown(*switchAction);
            m_flatPoints.showViews(shown, m_walkedPoints);
            Json::Value entry;
            entry["func"] = "changeScene";
            entry["param"] = jsonText(changeSceneParam(shown));
            click.append(entry);
            continue;
        }
        const auto *windowAction = dynamic_cast<const LxActPopupWnd *>(action);
        const char *func = nullptr;
        switch (windowAction ? action->type : int(LxAction::KindNone)) {
        case LxAction::KindShowPopupWindow: func = "displayFunc"; break;
        case LxAction::KindHidePopupWindow: func = "hideAminateFunc"; break;
        case LxAction::KindShowHidePopupWindow: func = "ShowAndHidePopWindow"; break;
        default:
            leaveOut(*action);
            continue;
        }
        // The player opens one window per click: the first one named.
        Json::Value windows;
        if (!windowAction->popupWndList.isEmpty()) {
            const QString &name = windowAction->popupWndList.first();
            for (WidgetItem *window : document->popWndModel.records) {
                if (window->name == name)
                    popWindowEntry(window, windows);
            }
        }
        Json::Value entry;
        entry["func"] = func;
        entry["widget"] = windows;
        click.append(entry);
    }
    return click;
}

QString Html5Publisher::changeSceneParam(const LxActSwitchToPano &action)
{
    // The player turns the tilt back; the last three repeat the view for
    // the end of the transition. One substitution: a name holding "%2"
    // stays as it is.
    const QString pan = LxAction::numberText(action.destYaw);
    const QString tilt = LxAction::numberText(-double(action.destPitch));
    const QString fov = LxAction::numberText(action.destFov);
    return QStringLiteral("{'id':'%1','pan':'%2','tilt':'%3','fov':'%4','ep':'%5','et':'%6','ef':'%7'}")
        .arg(quotedParamText(action.sceneName), pan, tilt, fov, pan, tilt, fov);
}

QString Html5Publisher::publishedPicture(const QString &path, const QString &folder)
{
    if (path.isEmpty())
        return QString();
    const QString source = absoluteInProject(path);
    const QString targetFolder = html5Folder + QDir::separator() + folder;
    auto names = m_pictureNames.find(folder);
    if (names == m_pictureNames.end()) {
        QDir().mkpath(targetFolder);
        // What the folder holds already (the player's loading picture) keeps
        // its name; an equal picture shares it.
        names = m_pictureNames.insert(folder, TourFileNames(targetFolder));
        names->setSharingEqualFiles(true);
    }
    if (const auto known = names->names().constFind(QDir::cleanPath(source)); known != names->names().cend())
        return known.value();

    // Under the name of the format the tour takes it in.
    const QString published = names->nameAs(source, TourSource::tourFileName(source, TourSource::ItemPicture));
    const QString target = targetFolder + QDir::separator() + published;
    // An equal picture shares the copy there.
    if (QFileInfo::exists(target))
        return published;
    // Read once: what is checked is what the tour gets.
    TourSource picture(source, TourSource::Picture);
    QString error;
    if (picture.isUsable() && !picture.writeTourPicture(target, TourSource::ItemPicture, &error)
        && m_errorText.isEmpty())
        fail(copyFailure(source, target, error));
    m_sources.note(picture);
    return published;
}
