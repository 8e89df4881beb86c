#include "publish/earliertour.h"

#include "document/regularfile.h"
#include "document/xmlsafetext.h"
#include "publish/scrambler.h"
#include "publish/scriptliteral.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace EarlierTour {

namespace {

// A tour's description or configuration larger than this is no tour's.
constexpr qint64 largestText = qint64(256) << 20;

QByteArray textOf(const QString &path)
{
    QFile file;
    if (openRegularFile(path, file) != RegularFileOpening::Opened || file.size() > largestText)
        return QByteArray();
    // As much as it held when looked at: a buffer of the largest size would
    // be taken whole at once.
    return file.read(file.size());
}

// A path the tour names, as a path inside the tour folder ("Lxscene/hall/
// Ipad/hall_0.jpg", either separator); empty for one that would lead out of
// it.
QString pathInside(const QString &named)
{
    QString path = named;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return QString();
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return QString();
    return parts.join(QLatin1Char('/'));
}

// Whether the tour folder holds a picture at the path it names: a file with
// something in it.
bool holdsPicture(const QString &folder, const QString &named)
{
    const QString path = pathInside(named);
    if (path.isEmpty())
        return false;
    struct stat status = {};
    return ::stat(QFile::encodeName(folder + QLatin1Char('/') + path).constData(), &status) == 0
           && S_ISREG(status.st_mode) && status.st_size > 0;
}

bool shown(const QString &folder, const Scene &scene)
{
    if (!scene.sized || scene.pictures.isEmpty())
        return false;
    for (const QString &picture : scene.pictures) {
        const bool held = holdsPicture(folder, picture);
        if (held && scene.takesAnyPicture)
            return true;
        if (!held && !scene.takesAnyPicture)
            return false;
    }
    return !scene.takesAnyPicture;
}

// A scene known by its pictures alone: any one of them shows it.
Scene sceneByPictures(const QStringList &pictures)
{
    Scene scene;
    scene.pictures = pictures;
    scene.takesAnyPicture = true;
    return scene;
}

bool sameName(const QString &one, const QString &other)
{
    // Tours name their files apart whatever the letters' case, for the
    // file systems that do not tell them apart.
    return !one.isEmpty() && one.compare(other, Qt::CaseInsensitive) == 0;
}

// How an earlier tour knows the scenes of a new one.
struct Naming
{
    // The names an earlier tour may list a lacking scene's picture under.
    std::function<QStringList(const QString &pictureName)> lackingPictureNames;
    // How it lists a panorama's name.
    std::function<QString(const QString &name)> listedAs;
    // The pictures a scene of that picture name is shown with.
    std::function<QStringList(const QString &pictureName)> picturesOf;
};

bool showsPictureOf(const Scene &scene, const QStringList &pictureNames)
{
    for (const QString &listed : scene.pictureNames) {
        for (const QString &name : pictureNames) {
            if (sameName(listed, name))
                return true;
        }
    }
    return false;
}

QStringList scenesShown(const QString &folder, const QList<Scene> &scenes, Reading reading,
                        const QList<LackingScene> &lacking, const QList<WholeScene> &whole, const Naming &naming)
{
    QVector<bool> shownOfLacking(lacking.size(), false);
    const auto markLacking = [&](const std::function<bool(const LackingScene &)> &matches) {
        bool any = false;
        for (qsizetype i = 0; i < lacking.size(); ++i) {
            if (matches(lacking.at(i))) {
                shownOfLacking[i] = true;
                any = true;
            }
        }
        return any;
    };
    const auto anyWhole = [&](const std::function<bool(const WholeScene &)> &matches) {
        return std::any_of(whole.cbegin(), whole.cend(), matches);
    };
    for (const Scene &scene : scenes) {
        if (!shown(folder, scene))
            continue;
        // Its picture tells which scene of the new tour it is, whatever
        // the names say.
        if (anyWhole([&](const WholeScene &other) { return showsPictureOf(scene, {other.pictureName}); }))
            continue;
        if (markLacking([&](const LackingScene &other) {
                return showsPictureOf(scene, naming.lackingPictureNames(other.pictureName));
            }))
            continue;
        // A picture the new tour does not name: its name tells.
        if (scene.name.isEmpty()
            || anyWhole([&](const WholeScene &other) { return naming.listedAs(other.name) == scene.name; }))
            continue;
        markLacking([&](const LackingScene &other) { return naming.listedAs(other.name) == scene.name; });
    }
    // What the tour lists its scenes in, where not read whole, may not
    // list them all; their scene pictures still tell.
    if (reading != Reading::Read) {
        markLacking([&](const LackingScene &other) {
            return !other.pictureName.isEmpty() && shown(folder, sceneByPictures(naming.picturesOf(other.pictureName)));
        });
    }
    QStringList names;
    for (qsizetype i = 0; i < lacking.size(); ++i) {
        if (shownOfLacking.at(i) && !names.contains(lacking.at(i).name))
            names << lacking.at(i).name;
    }
    return names;
}

QJsonArray arrayOf(const QJsonValue &value)
{
    // One entry may stand alone where a list is meant.
    if (value.isObject())
        return QJsonArray{value};
    return value.toArray();
}

QString pathOf(const QJsonValue &entry)
{
    return entry.toObject().value(QStringLiteral("attributes")).toObject().value(QStringLiteral("Lxpath")).toString();
}

// The direct text of the element the reader stands on; the reader then
// stands on its end.
QString elementText(QXmlStreamReader &reader)
{
    return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

// The pictures a Flash scene that names path shows: the picture copied
// whole lies where the scene names it; cut, its tiles are named after it
// without ".jpg", the first level's first one "scene/1/<name>_0.jpg".
QStringList flashPictures(const QString &path)
{
    QStringList pictures;
    const QString inside = pathInside(path);
    if (inside.isEmpty())
        return pictures;
    const qsizetype slash = inside.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : inside.left(slash + 1);
    const QString tileName = QString(inside.mid(slash + 1)).remove(QStringLiteral(".jpg"));
    pictures << inside;
    if (!tileName.isEmpty())
        pictures << folder + QStringLiteral("1/") + tileName + QStringLiteral("_0.jpg");
    return pictures;
}

// A scene node: its name, the picture it names and the size its detail
// gives the picture first.
Scene flashScene(QXmlStreamReader &reader)
{
    Scene scene;
    scene.takesAnyPicture = true;
    scene.sized = false;
    bool detailRead = false;
    QString path;
    while (reader.readNextStartElement()) {
        const QStringView element = reader.name();
        if (element == QLatin1String("name")) {
            scene.name = elementText(reader);
        } else if (element == QLatin1String("path")) {
            path = elementText(reader);
        } else if (element == QLatin1String("detailInfo")) {
            const QStringList numbers = elementText(reader).split(QLatin1Char(','));
            if (!detailRead && numbers.size() >= 2)
                scene.sized = numbers.at(0).trimmed().toInt() > 0 && numbers.at(1).trimmed().toInt() > 0;
            detailRead = true;
        } else {
            reader.skipCurrentElement();
        }
    }
    scene.pictures = flashPictures(path);
    const QString inside = pathInside(path);
    if (!inside.isEmpty())
        scene.pictureNames << inside.section(QLatin1Char('/'), -1);
    return scene;
}

QList<Scene> flashScenesOf(const QByteArray &description, Reading *reading)
{
    QList<Scene> scenes;
    QXmlStreamReader reader(description);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Root")) {
        *reading = Reading::NotRead;
        return scenes;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("SceneSet")) {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Scene"))
                scenes << flashScene(reader);
            else
                reader.skipCurrentElement();
        }
    }
    // A description cut short lists what it holds up to there.
    *reading = reader.hasError() ? Reading::ReadInPart : Reading::Read;
    return scenes;
}

} // namespace

QList<Scene> html5Scenes(const QByteArray &configText, Reading *reading)
{
    QList<Scene> scenes;
    ScriptLiteral::Reading scriptReading = ScriptLiteral::Reading::NotRead;
    const QJsonObject root = ScriptLiteral::assignedValue(configText, QStringLiteral("Lxconfig"), &scriptReading)
                                 .toObject();
    const QJsonValue lx = root.value(QStringLiteral("Lx"));
    // A script that sets Lxconfig to no tour's configuration shows no scene
    // as it is, but is not read for one.
    const bool read = scriptReading != ScriptLiteral::Reading::NotRead && lx.isObject();
    if (reading)
        *reading = !read ? Reading::NotRead
                         : scriptReading == ScriptLiteral::Reading::Read ? Reading::Read : Reading::ReadInPart;
    if (!read)
        return scenes;
    const QJsonObject panoramaSet = lx.toObject().value(QStringLiteral("PanoramaSet")).toObject();
    for (const QJsonValue &entryValue : arrayOf(panoramaSet.value(QStringLiteral("Panorama")))) {
        const QJsonObject entry = entryValue.toObject();
        Scene scene;
        const QJsonObject attributes = entry.value(QStringLiteral("attributes")).toObject();
        const QString id = attributes.value(QStringLiteral("Lxid")).toString();
        // The player names a scene by its Lxid where it has no Lxname.
        scene.name = attributes.contains(QStringLiteral("Lxname"))
                         ? attributes.value(QStringLiteral("Lxname")).toString()
                         : id;
        const auto notePictureName = [&scene](const QString &name) {
            if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && !scene.pictureNames.contains(name))
                scene.pictureNames << name;
        };
        notePictureName(id);
        const QJsonObject images = entry.value(QStringLiteral("Lximages")).toObject();
        for (const char *size : {"Lxpc", "Lxmoblie"}) {
            const QJsonValue faces = images.value(QLatin1String(size)).toObject().value(QStringLiteral("Lximage"));
            for (const QJsonValue &face : arrayOf(faces)) {
                const QString picture = pathInside(pathOf(face));
                scene.pictures << picture;
                // Lxscene/<picture name>/<size>/<face>
                const QStringList parts = picture.split(QLatin1Char('/'));
                if (parts.size() > 2 && parts.first() == QLatin1String("Lxscene"))
                    notePictureName(parts.at(1));
            }
        }
        // A picture named outside the tour stays in the list as no path:
        // every picture is needed, and the tour holds none there.
        const QString preview = pathInside(pathOf(entry.value(QStringLiteral("Lxpreview"))));
        scene.pictures << preview;
        // Lxscene/pre_<picture name>.jpg
        const QLatin1String previewStart("Lxscene/pre_"), previewEnd(".jpg");
        if (preview.startsWith(previewStart) && preview.endsWith(previewEnd))
            notePictureName(preview.mid(previewStart.size(), preview.size() - previewStart.size() - previewEnd.size()));
        if (!scene.name.isEmpty() || !scene.pictureNames.isEmpty())
            scenes << scene;
    }
    return scenes;
}

QList<Scene> flashScenes(const QByteArray &description, Reading *reading)
{
    Reading read = Reading::NotRead;
    const QList<Scene> scenes = flashScenesOf(description, &read);
    if (reading)
        *reading = read;
    return scenes;
}

QStringList html5ScenesShown(const QString &html5Folder, const QList<LackingScene> &lacking,
                             const QList<WholeScene> &whole)
{
    if (lacking.isEmpty())
        return {};
    Reading reading = Reading::NotRead;
    const QList<Scene> scenes = html5Scenes(textOf(html5Folder + QStringLiteral("/js/config.js")), &reading);
    Naming naming;
    naming.lackingPictureNames = [](const QString &name) { return QStringList{name}; };
    naming.listedAs = [](const QString &name) { return name; };
    // A scene's pictures are its faces at both sizes, the first of each
    // whatever its projection, and its preview.
    naming.picturesOf = [](const QString &name) {
        const QString folder = QStringLiteral("Lxscene/") + name;
        const QString face = name + QStringLiteral("_0.jpg");
        return QStringList{folder + QStringLiteral("/Ipad/") + face, folder + QStringLiteral("/Iphone/") + face,
                           QStringLiteral("Lxscene/pre_") + name + QStringLiteral(".jpg")};
    };
    return scenesShown(html5Folder, scenes, reading, lacking, whole, naming);
}

QStringList flashScenesShown(const QString &flashFolder, const QList<LackingScene> &lacking,
                             const QList<WholeScene> &whole)
{
    if (lacking.isEmpty())
        return {};
    const QByteArray stored = textOf(flashFolder + QStringLiteral("/resources/bindata.lx"));
    Reading reading = Reading::NotRead;
    QList<Scene> scenes;
    Scrambler scrambler;
    if (scrambler.loadSettings())
        scenes = flashScenesOf(scrambler.unscrambled(stored), &reading);
    if (reading == Reading::NotRead)
        scenes = flashScenesOf(stored, &reading);
    Naming naming;
    // A picture of another format went into the tour as a JPEG of that
    // name, which its file, now missing, no longer tells.
    naming.lackingPictureNames = [](const QString &name) {
        QStringList names{name};
        const QString base = QFileInfo(name).completeBaseName();
        if (!base.isEmpty() && !name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            names << base + QStringLiteral(".jpg");
        return names;
    };
    // The description names each scene as XML can carry its name.
    naming.listedAs = xmlSafeText;
    naming.picturesOf = [&naming](const QString &name) {
        QStringList pictures;
        for (const QString &picture : naming.lackingPictureNames(name))
            pictures << flashPictures(QStringLiteral("scene/") + picture);
        return pictures;
    };
    return scenesShown(flashFolder, scenes, reading, lacking, whole, naming);
}

} // namespace EarlierTour
