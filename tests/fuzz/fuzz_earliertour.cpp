// Reads the input as what an earlier tour's folder holds before a run
// replaces it: an HTML5 tour's js/config.js (a script) and a Flash tour's
// description, in the clear and scrambled. Whatever the text, the reading
// ends, lists a scene only with a name or its picture's, never names a
// picture outside the tour, and where it is not read whole the scene
// pictures the tour holds still count, under whatever name the new tour
// gives the scene.
#include "fuzzsupport.h"

#include "publish/earliertour.h"
#include "publish/scrambler.h"

namespace {

bool staysInside(const EarlierTour::Scene &scene)
{
    for (const QString &picture : scene.pictures) {
        if (picture.startsWith(QLatin1Char('/')) || picture.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return false;
    }
    return true;
}

// A picture's name is one name, never a path.
bool namesPicturesAlone(const EarlierTour::Scene &scene)
{
    for (const QString &name : scene.pictureNames) {
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".."))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    EarlierTour::Reading reading = EarlierTour::Reading::Read;
    const QList<EarlierTour::Scene> html5 = EarlierTour::html5Scenes(input, &reading);
    FuzzSupport::require(reading != EarlierTour::Reading::NotRead || html5.isEmpty(),
                         "a configuration not read lists no scene");
    for (const EarlierTour::Scene &scene : html5) {
        FuzzSupport::require(!scene.name.isEmpty() || !scene.pictureNames.isEmpty(),
                             "an HTML5 scene is known by a name or its picture's");
        FuzzSupport::require(staysInside(scene), "an HTML5 scene's pictures lie inside the tour");
        FuzzSupport::require(namesPicturesAlone(scene), "an HTML5 scene's picture names are names");
    }
    for (const EarlierTour::Scene &scene : EarlierTour::flashScenes(input, &reading)) {
        FuzzSupport::require(scene.pictures.size() <= 2, "a Flash scene names its picture whole or cut");
        FuzzSupport::require(scene.pictureNames.size() <= 1, "a Flash scene names one picture");
        FuzzSupport::require(staysInside(scene), "a Flash scene's pictures lie inside the tour");
        FuzzSupport::require(namesPicturesAlone(scene), "a Flash scene's picture name is a name");
    }
    // As the folders of earlier tours hold them, beside a picture of each.
    const QString folder = FuzzSupport::scratchFolder().path();
    static const bool made = QDir().mkpath(folder + QStringLiteral("/Html5/js"))
                             && QDir().mkpath(folder + QStringLiteral("/Html5/Lxscene"))
                             && QDir().mkpath(folder + QStringLiteral("/Flash/resources"))
                             && QDir().mkpath(folder + QStringLiteral("/Flash/scene/1"))
                             && FuzzSupport::writeInput(folder + QStringLiteral("/Html5/Lxscene/pre_hall.jpg"), "jpg")
                             && FuzzSupport::writeInput(folder + QStringLiteral("/Flash/scene/1/hall_0.jpg"), "jpg");
    FuzzSupport::require(made, "the scratch folder takes the tours");
    // The hall's pictures lie in both tours under the names the new tours
    // give them, its scene now named Lobby: shown, whatever the text says,
    // unless it is read whole.
    const QList<EarlierTour::LackingScene> lacking{{QStringLiteral("Lobby"), QStringLiteral("hall")},
                                                   {QStringLiteral("Garden"), QStringLiteral("garden")}};
    const QList<EarlierTour::WholeScene> whole{{QStringLiteral("Hall"), QStringLiteral("annex")}};
    if (FuzzSupport::writeInput(folder + QStringLiteral("/Html5/js/config.js"), input)) {
        const QStringList shown = EarlierTour::html5ScenesShown(folder + QStringLiteral("/Html5"), lacking, whole);
        EarlierTour::html5Scenes(input, &reading);
        FuzzSupport::require(reading == EarlierTour::Reading::Read || shown.contains(QStringLiteral("Lobby")),
                             "an HTML5 tour not read whole shows the scenes whose pictures it holds");
    }
    const QList<EarlierTour::LackingScene> lackingFlash{{QStringLiteral("Lobby"), QStringLiteral("hall.jpg")}};
    const QList<EarlierTour::WholeScene> wholeFlash{{QStringLiteral("Hall"), QStringLiteral("annex.jpg")}};
    if (FuzzSupport::writeInput(folder + QStringLiteral("/Flash/resources/bindata.lx"), Scrambler().scrambled(input)))
        EarlierTour::flashScenesShown(folder + QStringLiteral("/Flash"), lackingFlash, wholeFlash);
    return 0;
}
