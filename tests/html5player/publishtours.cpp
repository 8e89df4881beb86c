// Publishes the tours that the browser tests open, through the real publish
// run, with the player from the build's Resources folder:
// - "fixed" (800 x 600) and "window" (filling the window), whose panoramas
//   carry awkward names; beside each, names.json lists those names, written
//   by Qt's own JSON writer, for the tests to compare with what the browser
//   reads;
// - "sphere", "strip" and "cylinder", one panorama each, coloured so that
//   the colour at the centre of the view tells where the view looks; beside
//   each, colours.json gives the colours;
// - "scenes": two spheres in different colours (the second with an awkward
//   name) and the cylinder, for the skin's tests;
// - "stagepoints": a sphere, a full and a half turn of cylinder and a flat
//   picture, each with hotspots where the stage's own renderer puts items
//   centred at a few points of an 800 x 600 view; beside it, stage.json
//   gives each panorama's view and those points;
// - "skinned": the sphere and the cylinder with a hotspot, a button that
//   toggles a window holding an image, and a thumbnail strip, all stage items
//   written by the publisher itself (skinned.json says where they stand);
// - params.json: the parameter the publisher writes for a switch to each
//   awkward name (at yaw 30, pitch 10, field 90), for the player's reader;
// - "wide": the sphere on a stage of 1024 x 768, with a button "Far" at
//   (900, 700) from the top-left corner;
// - "empty": a tour without panoramas;
// - "pictures": the pictures authors have: the sphere and every item's
//   picture a TIFF (an image, a button, a hotspot, the strip's thumbnail of
//   the TIFF panorama), a photo turned by its orientation tag and one in
//   Adobe RGB; pictures.json says where each item stands and what it shows.
//
//   publishtours <output folder> <resources folder>

#include "actions/lxactpopupwnd.h"
#include "actions/lxactswitchtopano.h"
#include "authoredpictures.h"
#include "awkwardnames.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "publish/html5publisher.h"
#include "viewer/lxcylinderplayer.h"
#include "viewer/lxflatplayer.h"
#include "viewer/lxsphereplayer.h"
#include "widgets/buttonitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/statepictureitem.h"
#include "widgets/thumbnailitem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextStream>
#include <QtMath>

#include <functional>
#include <vector>

namespace {

// Cube faces 0 to 3 run round the horizon: 0 behind, 1 left, 2 ahead (the
// picture's centre), 3 right. The top and bottom faces are split into four
// triangles, each coloured after the side face its edge meets.
const QRgb sideColours[] = {0xc02020, 0x20c020, 0x2020c0, 0xc0c020};
const QRgb topColours[] = {0x20c0c0, 0xc020c0, 0x808080, 0xf0a040};
const QRgb bottomColours[] = {0x604020, 0x2060a0, 0xa0f060, 0xffffff};

// The side face a pan (degrees, 0 ahead, growing to the right) looks at.
int sideFace(double pan)
{
    if (pan >= -45 && pan < 45)
        return 2;
    if (pan >= 45 && pan < 135)
        return 3;
    if (pan >= -135 && pan < -45)
        return 1;
    return 0;
}

QImage picture(int width, int height, const std::function<QRgb(int, int)> &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000 | colour(x, y);
    }
    return image;
}

// The colours of the second sphere of the scenes tour.
QRgb otherColour(QRgb colour)
{
    return ~colour & 0xffffff;
}

// A full sphere, 2:1, each direction in the colour of the cube face (and
// triangle) it falls on.
QImage cubeColouredSphere(int height, QRgb (*paint)(QRgb) = nullptr)
{
    return picture(2 * height, height, [height, paint](int x, int y) {
        const double pan = (x + 0.5) / (2.0 * height) * 360.0 - 180.0;
        const double tilt = qDegreesToRadians((y + 0.5) / height * 180.0 - 90.0); // below the horizon
        const double across = std::cos(tilt); // the horizontal part of the direction
        const double down = std::sin(tilt);
        const double panRad = qDegreesToRadians(pan);
        const double level = across * std::max(std::abs(std::cos(panRad)), std::abs(std::sin(panRad)));
        const int side = sideFace(pan);
        const QRgb colour = std::abs(down) > level ? (down < 0 ? topColours[side] : bottomColours[side])
                                                   : sideColours[side];
        return paint ? paint(colour) : colour;
    });
}

// A square face of four triangles, coloured after the edge each meets.
QImage triangles(int size, QRgb bottomEdge, QRgb rightEdge, QRgb topEdge, QRgb leftEdge)
{
    return picture(size, size, [=](int x, int y) {
        const double u = x + 0.5 - size / 2.0;
        const double v = y + 0.5 - size / 2.0;
        if (std::abs(v) >= std::abs(u))
            return v > 0 ? bottomEdge : topEdge;
        return u > 0 ? rightEdge : leftEdge;
    });
}

// The same cube as a ready strip of six faces: the top face's lower edge
// meets face 0 and its right edge face 1; the bottom face's upper edge meets
// face 0 and its right edge face 1.
QImage cubeStrip(int size)
{
    QImage strip(6 * size, size, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * size, 0, size, size, QColor(sideColours[i]));
    painter.drawImage(4 * size, 0, triangles(size, topColours[0], topColours[1], topColours[2], topColours[3]));
    painter.drawImage(5 * size, 0,
                      triangles(size, bottomColours[2], bottomColours[1], bottomColours[0], bottomColours[3]));
    return strip;
}

// A full turn of cylinder, its centre ahead, each column in the colour of
// the side face at its pan, half as bright below the horizon row.
const int cylinderHorizon = 120;

QImage bandedCylinder()
{
    return picture(720, 240, [](int x, int y) {
        const QRgb colour = sideColours[sideFace((x + 0.5) / 2 - 180)];
        return y < cylinderHorizon ? colour : (colour >> 1) & 0x7f7f7f;
    });
}

QJsonArray colourList(const QRgb *colours, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(int(colours[i] & 0xffffff));
    return list;
}

bool writeJson(const QString &path, const QJsonDocument &json, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json.toJson()) < 0) {
        err << path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

bool publishDocument(LxDocument &document, const QString &folder, QTextStream &err)
{
    Html5Publisher publisher(&document);
    const QString configPath = folder + QStringLiteral("/Html5/js/config.js");
    if (!publisher.publish(QDir::toNativeSeparators(configPath), nullptr)) {
        err << folder << ": " << publisher.errorText() << Qt::endl;
        return false;
    }
    if (!publisher.missingSupportFiles().isEmpty()) {
        err << "missing player files: " << publisher.missingSupportFiles().join(QLatin1Char(' ')) << Qt::endl;
        return false;
    }
    return true;
}

struct TourPanorama
{
    const LxPanoInfo *pano;
    QImage image;
    QString fileName;
};

// A tour of the panoramas, each with its views and limits, its picture
// saved under its file name; addItems, when given, adds items to the
// document before it is published.
bool publishPanoramaTour(const QString &folder, const QList<TourPanorama> &panoramas, QTextStream &err,
                         const std::function<bool(LxDocument &)> &addItems = {})
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/project/pano"));
    LxDocument document(folder + QStringLiteral("/project/Tour.lx"));
    document.publishSettings.ProjectName = QStringLiteral("Tour");
    document.publishSettings.outputPath = folder;
    document.stageColor = QColor(40, 80, 120);
    for (const TourPanorama &panorama : panoramas) {
        auto *copy = new LxPanoInfo(*panorama.pano);
        copy->path = folder + QStringLiteral("/project/pano/") + panorama.fileName;
        document.panoModel.appendPano(copy);
        if (!panorama.image.save(copy->path)) {
            err << copy->path << ": cannot write the picture" << Qt::endl;
            return false;
        }
    }
    if (addItems && !addItems(document)) {
        err << folder << ": cannot write the items' pictures" << Qt::endl;
        return false;
    }
    if (!publishDocument(document, folder, err))
        return false;
    QJsonObject colours;
    colours.insert(QStringLiteral("side"), colourList(sideColours, 4));
    colours.insert(QStringLiteral("top"), colourList(topColours, 4));
    colours.insert(QStringLiteral("bottom"), colourList(bottomColours, 4));
    return writeJson(folder + QStringLiteral("/colours.json"), QJsonDocument(colours), err);
}

// A view of the stage: degrees, or pixels of a flat picture.
struct StageView
{
    float pan = 20;
    float tilt = 5; // below the horizon
    float fov = 90;
};

// The view, the colour the stage's renderer of the panorama's kind shows at
// one point, and what it stores for an item centred at each of a few
// others: its picture pixel, yaw and pitch.
template <class Player>
QJsonObject stagePoints(const LxPanoInfo &published, const QImage &image, const StageView &at = {})
{
    LxPanoInfo pano(published);
    pano.image = QSharedPointer<QImage>::create(image);
    pano.width = image.width();
    pano.height = image.height();
    pano.imageLock = 1;
    const float pan = at.pan;
    const float tilt = at.tilt;
    const float fov = at.fov;
    std::vector<uint32_t> frame(800 * 600);
    Player player;
    player.setOutputBuffer(frame.data(), 800, 600);
    player.setPanoInfo(&pano);
    player.setFov(pano.fovToRadians(fov));
    player.setPitch(pano.pitchToRadians(tilt));
    player.setYaw(pano.yawToRadians(pan), false);
    player.render();
    QJsonArray points;
    for (const QPoint point : {QPoint(200, 150), QPoint(600, 420), QPoint(400, 300), QPoint(130, 480)}) {
        int imageX = 0;
        int imageY = 0;
        float yaw = 0;
        float pitch = 0;
        player.screenToPano(point.x(), point.y(), &imageX, &imageY, &yaw, &pitch);
        points.append(QJsonObject{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()},
                                  {QStringLiteral("imageX"), imageX}, {QStringLiteral("imageY"), imageY},
                                  {QStringLiteral("yaw"), double(yaw)}, {QStringLiteral("pitch"), double(pitch)}});
    }
    const QJsonObject view{{QStringLiteral("pan"), double(pan)}, {QStringLiteral("tilt"), double(tilt)},
                           {QStringLiteral("fov"), double(fov)}};
    // What the stage shows at a point no item covers.
    const QPoint seen(400, 360);
    const QJsonObject shown{{QStringLiteral("x"), seen.x()}, {QStringLiteral("y"), seen.y()},
                            {QStringLiteral("colour"), int(frame[size_t(seen.y()) * 800 + size_t(seen.x())] & 0xffffff)}};
    return QJsonObject{{QStringLiteral("view"), view}, {QStringLiteral("points"), points},
                       {QStringLiteral("shown"), shown}};
}

// A small picture in the project's folder, by its path relative to it.
bool projectPicture(const LxDocument &document, const QString &relative, QRgb colour)
{
    const QString path = document.projectFolder() + QLatin1Char('/') + relative;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path);
}

// On each panorama of the document, hotspots "point 0", "point 1", ...
// anchored as the stage anchors items at the points of the panorama's
// entry in stage (by name).
bool addStageHotspots(LxDocument &document, const QJsonObject &stage)
{
    const QString hot = QStringLiteral("resource/image/hot.png");
    for (LxPanoInfo *pano : document.panoModel.records) {
        const QJsonArray points = stage.value(pano->name).toObject().value(QStringLiteral("points")).toArray();
        for (int i = 0; i < points.size(); ++i) {
            const QJsonObject point = points.at(i).toObject();
            auto *hotspot = new HotspotItem;
            hotspot->name = QStringLiteral("point %1").arg(i);
            hotspot->setRect(0, 0, 30, 20);
            hotspot->normalImage = hot;
            hotspot->panoAnchor = {point.value(QStringLiteral("imageX")).toDouble(),
                                   point.value(QStringLiteral("imageY")).toDouble(),
                                   point.value(QStringLiteral("yaw")).toDouble(),
                                   point.value(QStringLiteral("pitch")).toDouble()};
            pano->items.append(hotspot);
        }
    }
    return projectPicture(document, hot, 0xff00ff);
}

// The skin of the "skinned" tour: on the sphere, a hotspot where the stage
// puts an item centred at point (600, 420) of its view, switching to the
// cylinder; on the stage, a toggle button at (700, 20) anchored top right
// that shows and hides the window "Info" (200 x 150 at (300, 200), centred)
// holding an image at (10, 10), and a strip of the two scenes.
bool addSkin(LxDocument &document, const QJsonObject &hallStage)
{
    const QJsonObject point = hallStage.value(QStringLiteral("points")).toArray().at(1).toObject();
    auto *hotspot = new HotspotItem;
    hotspot->name = QStringLiteral("To street");
    hotspot->setRect(0, 0, 30, 20);
    hotspot->normalImage = QStringLiteral("resource/image/hot.png");
    hotspot->panoAnchor.yaw = point.value(QStringLiteral("yaw")).toDouble();
    hotspot->panoAnchor.pitch = point.value(QStringLiteral("pitch")).toDouble();
    auto *toStreet = new LxActSwitchToPano;
    toStreet->sceneName = QStringLiteral("Street");
    toStreet->destYaw = 90;
    toStreet->destPitch = -5;
    toStreet->destFov = 80;
    hotspot->actionModel.addAction(toStreet);
    document.panoModel.panoAt(0)->items.append(hotspot);

    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    window->setRect(0, 0, 200, 150);
    window->setPos(300, 200);
    auto *image = new ImageItem(window);
    image->name = QStringLiteral("Pic");
    image->setPos(10, 10);
    image->setRect(0, 0, 50, 40);
    image->normalImage = QStringLiteral("resource/image/pic.png");
    window->items = {image};
    document.popWndModel.addPopWindow(window);

    auto *button = new ButtonItem;
    button->name = QStringLiteral("Open");
    button->anchor = 2;
    button->style = ButtonItem::Toggle;
    button->setPos(700, 20);
    button->setRect(0, 0, 60, 30);
    button->normalImage = QStringLiteral("resource/image/button.png");
    auto *toggle = new LxActPopupWnd;
    toggle->setType(LxAction::KindShowHidePopupWindow);
    toggle->popupWndList = {QStringLiteral("Info")};
    button->actionModel.addAction(toggle);

    auto *strip = new ThumbnailItem;
    strip->name = QStringLiteral("Strip");
    strip->setPos(300, 520);
    strip->setRect(0, 0, 200, 60);
    strip->fileNames = {QStringLiteral("resource/image/t0.png"), QStringLiteral("resource/image/t1.png")};
    strip->sceneNames = {QStringLiteral("Hall"), QStringLiteral("Street")};
    document.stageItems = {button, strip};

    return projectPicture(document, hotspot->normalImage, 0xff00ff)
        && projectPicture(document, button->normalImage, 0x00ffff)
        && projectPicture(document, image->normalImage, 0xffff00)
        && projectPicture(document, strip->fileNames.at(0), 0x400000)
        && projectPicture(document, strip->fileNames.at(1), 0x000040);
}

// The items of the "pictures" tour, each picture written in an author's
// form; what each shows (its colour at a few points of its box, as the
// editor reads its picture) goes into shown.
bool addAuthoredPictures(LxDocument &document, QJsonObject &shown)
{
    const QString folder = document.projectFolder() + QLatin1Char('/');
    const auto solid = [](QSize size, QRgb colour) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    };
    // Each item, its picture, and the points of its box whose colours the
    // tour should show.
    struct Picture
    {
        WidgetItem *item;
        QString path;
        QString form;
        QImage picture;
        QList<QPointF> points; // fractions of the box
    };
    auto *plan = new ImageItem;
    plan->name = QStringLiteral("Plan");
    plan->setPos(20, 20);
    plan->setRect(0, 0, 60, 40);
    auto *photo = new ImageItem;
    photo->name = QStringLiteral("Photo");
    photo->displayMode = ImageItem::ActualSize;
    photo->setPos(100, 20);
    // The photo as the phone took it: 40 x 20, red left and blue right;
    // turned a quarter clockwise by its tag, it is 20 x 40, red above.
    photo->setRect(0, 0, 20, 40);
    QImage taken = solid(QSize(40, 20), 0x2020d0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            taken.setPixel(x, y, 0xffd02020);
    }
    auto *wide = new ImageItem;
    wide->name = QStringLiteral("Wide gamut");
    wide->setPos(140, 20);
    wide->setRect(0, 0, 30, 30);
    auto *go = new ButtonItem;
    go->name = QStringLiteral("Go");
    go->setPos(200, 20);
    go->setRect(0, 0, 40, 20);
    auto *strip = new ThumbnailItem;
    strip->name = QStringLiteral("Strip");
    strip->setPos(300, 520);
    strip->setRect(0, 0, 200, 60);
    strip->fileNames = {QStringLiteral("resource/image/Thumbnail_hall.tif")};
    strip->sceneNames = {QStringLiteral("Hall")};
    auto *spot = new HotspotItem;
    spot->name = QStringLiteral("Spot");
    spot->setRect(0, 0, 30, 20);
    spot->panoAnchor.yaw = 180;
    spot->panoAnchor.pitch = 0;
    document.panoModel.panoAt(0)->items.append(spot);
    document.stageItems = {plan, photo, wide, go, strip};

    const QList<Picture> pictures = {
        {plan, QStringLiteral("resource/image/plan.tif"), QStringLiteral("TIFF"), solid(QSize(16, 12), 0xc0c020),
         {{0.5, 0.5}}},
        {photo, QStringLiteral("resource/image/IMG_0001.JPG"), QStringLiteral("JPEG turned 6"), taken,
         {{0.5, 0.25}, {0.5, 0.75}}},
        {wide, QStringLiteral("resource/image/wide.jpg"), QStringLiteral("Adobe RGB JPEG"), solid(QSize(16, 16), 0x30c050),
         {{0.5, 0.5}}},
        {go, QStringLiteral("resource/image/go.tif"), QStringLiteral("TIFF"), solid(QSize(8, 8), 0x20c0c0), {{0.5, 0.5}}},
        // Its name below the picture's middle.
        {strip, strip->fileNames.first(), QStringLiteral("TIFF"), solid(QSize(80, 40), 0x602080), {{0.5, 0.25}}},
        {spot, QStringLiteral("resource/image/spot.tif"), QStringLiteral("TIFF"), solid(QSize(8, 8), 0xff00ff), {{0.5, 0.5}}},
    };
    for (const Picture &picture : pictures) {
        const QString path = folder + picture.path;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !AuthoredPictures::write(picture.form, picture.picture, path))
            return false;
        if (auto *image = dynamic_cast<ImageItem *>(picture.item))
            image->normalImage = picture.path;
        else if (auto *state = dynamic_cast<StatePictureItem *>(picture.item))
            state->normalImage = picture.path;
        // What the editor shows of it, at each point.
        const QImage seen = PictureFile(path).read();
        QJsonArray colours;
        for (const QPointF &point : picture.points) {
            const QPoint pixel(int(point.x() * seen.width()), int(point.y() * seen.height()));
            colours.append(QJsonObject{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()},
                                       {QStringLiteral("colour"), int(seen.pixel(pixel) & 0xffffff)}});
        }
        shown.insert(picture.item->name, colours);
    }
    return true;
}

bool writeSwitchParams(const QString &path, QTextStream &err)
{
    QStringList names = TestSupport::awkwardNames();
    names << QStringLiteral("O'Neil's") << QStringLiteral("x','pan':'999") << QStringLiteral("a}b{c")
          << QStringLiteral("<img src=x onerror=alert(1)>") << QString();
    QJsonArray params;
    for (const QString &name : names) {
        LxActSwitchToPano action;
        action.sceneName = name;
        action.destYaw = 30;
        action.destPitch = 10;
        action.destFov = 90;
        params.append(QJsonObject{{QStringLiteral("name"), name},
                                  {QStringLiteral("param"), Html5Publisher::changeSceneParam(action)}});
    }
    return writeJson(path, QJsonDocument(params), err);
}

bool publishPanoramaTours(const QString &output, QTextStream &err)
{
    LxPanoInfo sphere;
    sphere.name = QStringLiteral("sphere");
    sphere.type = 0;
    sphere.yaw = 90;
    sphere.fov = 120;

    LxPanoInfo strip;
    strip.name = QStringLiteral("strip");
    strip.type = 2;
    strip.yaw = -90;
    strip.fov = 90;
    strip.minYaw = -100;
    strip.maxYaw = 100;
    strip.minPitch = -60;
    strip.maxPitch = 60;
    strip.minFov = 40;
    strip.maxFov = 100;

    LxPanoInfo cylinder;
    cylinder.name = QStringLiteral("cylinder");
    cylinder.type = 1;
    cylinder.pitch = -10;
    cylinder.fov = 80;
    cylinder.hfov = 360;
    // The horizon at row 120: radius x tan(aboveFov) above the lower edge.
    const double radius = 720 / (2 * M_PI);
    cylinder.aboveFov = float(qRadiansToDegrees(std::atan((240 - cylinderHorizon) / radius)));

    LxPanoInfo hall;
    hall.name = QStringLiteral("Hall");
    hall.fov = 90;
    LxPanoInfo garden;
    garden.name = QString::fromUtf8("Gar\"den' </script> %1 <img src=x onerror=alert(1)> \xe5\xa4\xa7\xe5\x8e\x85");
    garden.fov = 90;
    LxPanoInfo street(cylinder);
    street.name = QStringLiteral("Street");

    // Half a turn of the same cylinder: its picture's centre at pan -90.
    LxPanoInfo arc(cylinder);
    arc.name = QStringLiteral("Arc");
    arc.hfov = 180;
    arc.yaw = -90;
    arc.maxYaw = 0;
    arc.aboveFov = float(qRadiansToDegrees(std::atan((240 - cylinderHorizon) / (360 / M_PI))));
    const QImage arcPicture = bandedCylinder().copy(180, 0, 360, 240);

    // A flat picture 1600 x 800, its views in its pixels.
    LxPanoInfo plan;
    plan.name = QStringLiteral("Plan");
    plan.type = 3;
    plan.yaw = 800;
    plan.pitch = 400;
    plan.fov = 800;
    plan.minYaw = 0;
    plan.maxYaw = 1600;
    plan.minPitch = 0;
    plan.maxPitch = 800;
    plan.minFov = 2;
    plan.maxFov = 1600;
    const QImage planPicture = picture(1600, 800, [](int x, int y) { return sideColours[(x / 400 + y / 400) % 4]; });

    const QString png = QStringLiteral(".png");
    const QImage hallPicture = cubeColouredSphere(240);
    QJsonObject pictures;
    const QImage streetPicture = bandedCylinder();
    const QJsonObject stage{{hall.name, stagePoints<LxSpherePlayer>(hall, hallPicture)},
                            {street.name, stagePoints<LxCylinderPlayer>(street, streetPicture)},
                            {arc.name, stagePoints<LxCylinderPlayer>(arc, arcPicture, {-90, 5, 90})},
                            {plan.name, stagePoints<LxFlatPlayer>(plan, planPicture, {700, 400, 800})}};
    return publishPanoramaTour(output + QStringLiteral("/sphere"), {{&sphere, cubeColouredSphere(240), sphere.name + png}}, err)
        && publishPanoramaTour(output + QStringLiteral("/strip"), {{&strip, cubeStrip(96), strip.name + png}}, err)
        && publishPanoramaTour(output + QStringLiteral("/cylinder"), {{&cylinder, streetPicture, cylinder.name + png}}, err)
        && publishPanoramaTour(output + QStringLiteral("/scenes"),
                               {{&hall, hallPicture, QStringLiteral("hall.png")},
                                {&garden, cubeColouredSphere(240, otherColour), QStringLiteral("garden.png")},
                                {&street, streetPicture, QStringLiteral("street.png")}},
                               err)
        && publishPanoramaTour(output + QStringLiteral("/stagepoints"),
                               {{&hall, hallPicture, QStringLiteral("hall.png")},
                                {&street, streetPicture, QStringLiteral("street.png")},
                                {&arc, arcPicture, QStringLiteral("arc.png")},
                                {&plan, planPicture, QStringLiteral("plan.png")}},
                               err, [&stage](LxDocument &document) { return addStageHotspots(document, stage); })
        && writeJson(output + QStringLiteral("/stagepoints/stage.json"), QJsonDocument(stage), err)
        && publishPanoramaTour(output + QStringLiteral("/skinned"),
                               {{&hall, hallPicture, QStringLiteral("hall.png")},
                                {&street, streetPicture, QStringLiteral("street.png")}},
                               err, [&stage](LxDocument &document) { return addSkin(document, stage.value(QStringLiteral("Hall")).toObject()); })
        && writeJson(output + QStringLiteral("/skinned/skinned.json"), QJsonDocument(stage.value(QStringLiteral("Hall")).toObject()), err)
        && publishPanoramaTour(output + QStringLiteral("/wide"), {{&hall, hallPicture, QStringLiteral("hall.png")}}, err,
                               [](LxDocument &document) {
                                   document.stageWidth = 1024;
                                   document.stageHeight = 768;
                                   auto *far = new ButtonItem;
                                   far->name = QStringLiteral("Far");
                                   far->setPos(900, 700);
                                   far->setRect(0, 0, 60, 30);
                                   far->normalImage = QStringLiteral("resource/image/far.png");
                                   document.stageItems = {far};
                                   return projectPicture(document, far->normalImage, 0x00ff00);
                               })
        && publishPanoramaTour(output + QStringLiteral("/empty"), {}, err)
        && publishPanoramaTour(output + QStringLiteral("/pictures"), {{&hall, hallPicture, QStringLiteral("hall.tif")}},
                               err, [&pictures](LxDocument &document) { return addAuthoredPictures(document, pictures); })
        && writeJson(output + QStringLiteral("/pictures/pictures.json"), QJsonDocument(pictures), err);
}

bool publishTour(const QString &folder, bool fillsWindow, QTextStream &err)
{
    const QStringList trickyNames = TestSupport::awkwardNames();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    LxDocument document(folder + QStringLiteral("/project/Museum.lx"));
    document.publishSettings.ProjectName = QStringLiteral("Museum");
    document.publishSettings.outputPath = folder;
    document.autoStageWH = fillsWindow;
    document.stageColor = QColor(40, 80, 120, 200);
    for (int i = 0; i < trickyNames.size(); ++i) {
        auto *pano = new LxPanoInfo;
        pano->name = trickyNames.at(i);
        pano->path = folder + QStringLiteral("/project/pano/room%1.jpg").arg(i);
        pano->type = i % 4;
        document.panoModel.appendPano(pano);
        // A small grey picture of the sphere's 2:1 shape serves every type.
        QImage picture(32, 16, QImage::Format_RGB32);
        picture.fill(QColor(90, 90, 90));
        if (!QDir().mkpath(QFileInfo(pano->path).path()) || !picture.save(pano->path)) {
            err << pano->path << ": cannot write the picture" << Qt::endl;
            return false;
        }
    }
    return publishDocument(document, folder, err)
        && writeJson(folder + QStringLiteral("/names.json"), QJsonDocument(QJsonArray::fromStringList(trickyNames)), err);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        err << "usage: publishtours <output folder> <resources folder>" << Qt::endl;
        return 2;
    }
    UserPreferences::instance()->Resources = arguments.at(2);
    const QString output = arguments.at(1);
    const bool published = publishTour(output + QStringLiteral("/fixed"), false, err)
        && publishTour(output + QStringLiteral("/window"), true, err)
        && publishPanoramaTours(output, err)
        && writeSwitchParams(output + QStringLiteral("/params.json"), err);
    return published ? 0 : 1;
}
