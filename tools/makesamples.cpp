// Builds the sample projects that ship beside the program: paints their
// pictures, makes each project through the program's own classes (project
// folder, image import, records, tour) and saves it as the program would.
// The build runs it; run it by hand with the "sample" folder to fill:
//
//     makesamples <folder>
//
// It replaces the sample folders it makes and leaves the rest alone. When
// a new kind of skin widget exists, give the samples one in addSkin().

#include "app/sampleprojects.h"
#include "document/imageimport.h"
#include "document/lxdocument.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/projectfolder.h"
#include "kinds/partsinplace.h"
#include "projectfile/projectserializer.h"
#include "widgets/comboxitem.h"
#include "widgets/textareaitem.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// One room of the shop, painted as a spherical panorama (2:1): ceiling,
// walls with shelves of goods and a sign, and a tiled floor.
struct Room
{
    const char *file;
    const char *sign;
    QColor wall;
    QColor floor;
    quint32 seed;
};

const Room shopRooms[] = {
    {"entrance.jpg", "WELCOME", QColor(214, 196, 160), QColor(120, 90, 60), 11},
    {"counter.jpg", "CASH DESK", QColor(170, 200, 214), QColor(90, 90, 100), 23},
    {"fitting.jpg", "FITTING ROOM", QColor(214, 170, 180), QColor(110, 80, 80), 37},
};

QImage paintRoom(const Room &room, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();
    const int ceiling = h * 30 / 100;
    const int floor = h * 62 / 100;

    QLinearGradient sky(0, 0, 0, ceiling);
    sky.setColorAt(0, QColor(250, 250, 245));
    sky.setColorAt(1, QColor(225, 225, 215));
    painter.fillRect(0, 0, w, ceiling, sky);
    // Ceiling lights along the room.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 210));
    for (int x = w / 16; x < w; x += w / 8)
        painter.drawEllipse(QPoint(x, ceiling * 2 / 3), w / 80, h / 100);

    painter.fillRect(0, ceiling, w, floor - ceiling, room.wall);
    QRandomGenerator random(room.seed);
    const int bay = w / 8;
    for (int x = 0; x < w; x += bay) {
        // Every fourth bay is a doorway, the others hold shelves of goods.
        if ((x / bay) % 4 == 3) {
            painter.fillRect(x + bay / 4, ceiling + (floor - ceiling) / 6, bay / 2, floor - ceiling - (floor - ceiling) / 6,
                             room.wall.darker(160));
            continue;
        }
        for (int shelf = 1; shelf <= 3; ++shelf) {
            const int y = ceiling + shelf * (floor - ceiling) / 4;
            painter.fillRect(x + bay / 12, y, bay * 5 / 6, h / 120 + 1, QColor(90, 70, 50));
            for (int item = x + bay / 10; item < x + bay * 5 / 6; item += bay / 9) {
                const int height = (floor - ceiling) / 10 + int(random.bounded(h / 40 + 1));
                painter.fillRect(item, y - height, bay / 12, height,
                                 QColor::fromHsv(int(random.bounded(360)), 140 + int(random.bounded(100)), 200));
            }
        }
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(h / 18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(60, 40, 30));
    painter.drawText(QRect(w * 3 / 8, ceiling, w / 4, (floor - ceiling) / 6), Qt::AlignCenter,
                     QString::fromUtf8(room.sign));

    const int tile = h / 24;
    for (int y = floor; y < h; y += tile) {
        for (int x = 0; x < w; x += tile)
            painter.fillRect(x, y, tile, tile, ((x + y) / tile) % 2 ? room.floor : room.floor.lighter(130));
    }
    return image;
}

// The floor plan: the three rooms side by side.
QImage paintPlan(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size.height() / 14);
    painter.setFont(font);
    const int roomWidth = (size.width() - 40) / 3;
    for (int i = 0; i < 3; ++i) {
        const QRect rect(20 + i * roomWidth, 40, roomWidth, size.height() - 80);
        painter.fillRect(rect, shopRooms[i].wall.lighter(115));
        painter.setPen(QPen(Qt::black, 4));
        painter.drawRect(rect);
        painter.drawText(rect, Qt::AlignCenter, QString::fromUtf8(shopRooms[i].sign));
    }
    return image;
}


class SampleWriter
{
public:
    explicit SampleWriter(const QString &pictures)
        : m_pictures(pictures)
    {
    }

    bool paintPictures()
    {
        for (const Room &room : shopRooms) {
            if (!paintRoom(room, QSize(2048, 1024)).save(picture(room.file), nullptr, 85))
                return fail(QStringLiteral("cannot write %1").arg(picture(room.file)));
        }
        if (!paintPlan(QSize(480, 320)).save(picture("plan.png")))
            return fail(QStringLiteral("cannot write %1").arg(picture("plan.png")));
        return true;
    }

    bool write(const SampleProject &sample, const QString &root, const QSize &stage)
    {
        const QString folder = QDir(root).filePath(QString::fromUtf8(sample.folder));
        // Only what an earlier run made here is replaced.
        if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
            return fail(QStringLiteral("cannot empty %1").arg(folder));
        if (!createProjectFolders(folder))
            return fail(QStringLiteral("cannot make %1").arg(folder));

        LxDocument document(QDir(folder).filePath(QString::fromUtf8(sample.fileName)));
        document.stageWidth = stage.width();
        document.stageHeight = stage.height();

        ImageImport panoramas(document.panoModel.records, ImageImport::Panoramas, folder);
        for (const Room &room : shopRooms) {
            if (panoramas.importFile(picture(room.file), 0) != ImageImport::Added)
                return fail(QStringLiteral("cannot import %1").arg(picture(room.file)));
        }
        document.panoModel.appendPanos(panoramas.takeRecords());
        ImageImport maps(document.mapModel.records, ImageImport::Maps, folder);
        if (maps.importFile(picture("plan.png"), 3) != ImageImport::Added)
            return fail(QStringLiteral("cannot import the floor plan"));
        document.mapModel.appendMaps(maps.takeRecords());

        addTour(document);
        addSkin(document);

        ProjectSerializer serializer(&document);
        const bool saved = serializer.save(document.filePath);
        // Without a stage the skin's items belong to no one else.
        qDeleteAll(document.stageItems);
        document.stageItems.clear();
        if (!saved)
            return fail(serializer.errorString());
        return true;
    }

    QString error() const { return m_error; }

private:
    QString picture(const char *name) const { return QDir(m_pictures).filePath(QString::fromUtf8(name)); }

    // A walk through the shop, one panorama after the other.
    static void addTour(LxDocument &document)
    {
        auto *tour = new LxTour;
        auto *layer = new LxLayer(LxLayer::PanoramaLayer);
        for (LxPanoInfo *pano : std::as_const(document.panoModel.records))
            layer->appendPanorama(pano);
        tour->layers.append(layer);
        tour->name = QStringLiteral("Walk through the shop");
        document.tourModel.appendTour(tour);
    }

    // The skin's widgets: a welcome text and a list of the rooms.
    static void addSkin(LxDocument &document)
    {
        auto *welcome = new TextAreaItem;
        welcome->name = QStringLiteral("Welcome");
        welcome->setRect(0, 0, 220, 60);
        // Clear of the lock button the stage shows in its top left corner.
        welcome->setPos(50, 20);
        welcome->text = QStringLiteral("Welcome to the shop.\nPick a room from the list.");
        welcome->setBgAlpha(60);
        document.stageItems.append(welcome);

        auto *rooms = new ComboxItem;
        rooms->name = QStringLiteral("Rooms");
        rooms->setRect(0, 0, 160, 20);
        rooms->setPos(document.stageWidth - 180, 20);
        for (const LxPanoInfo *pano : std::as_const(document.panoModel.records))
            rooms->entries << pano->name;
        document.stageItems.append(rooms);
    }

    bool fail(const QString &text)
    {
        m_error = text;
        return false;
    }

    QString m_pictures;
    QString m_error;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    putPartsInPlace();
    if (argc != 2) {
        std::fprintf(stderr, "usage: makesamples <sample folder>\n");
        return 2;
    }
    const QString root = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir pictures;
    SampleWriter writer(pictures.path());
    const bool written = pictures.isValid() && QDir().mkpath(root) && writer.paintPictures()
                         // Wide enough for the loading bar where a first
                         // start puts it (400 wide from x 450).
                         && writer.write(sampleProjects[0], root, QSize(900, 600))
                         // A tablet's screen: the same tour on a larger stage.
                         && writer.write(sampleProjects[1], root, QSize(1024, 768));
    if (!written) {
        std::fprintf(stderr, "makesamples: %s\n", qPrintable(writer.error()));
        return 1;
    }
    return 0;
}
