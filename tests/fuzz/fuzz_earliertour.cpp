// Reads the input as what an earlier tour's folder holds before a run
// replaces it: an HTML5 tour's js/config.js (a script) and a Flash tour's
// description, in the clear and scrambled. Whatever the text, the reading
// ends, names a scene only with a name, never names a picture outside the
// tour, and where it is not read whole the scene pictures the tour holds
// still count.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    EarlierTour::Reading reading = EarlierTour::Reading::Read;
    const QList<EarlierTour::Scene> html5 = EarlierTour::html5Scenes(input, &reading);
    FuzzSupport::require(reading != EarlierTour::Reading::NotRead || html5.isEmpty(),
                         "a configuration not read lists no scene");
    for (const EarlierTour::Scene &scene : html5) {
        FuzzSupport::require(!scene.name.isEmpty(), "an HTML5 scene has a name");
        FuzzSupport::require(staysInside(scene), "an HTML5 scene's pictures lie inside the tour");
    }
    for (const EarlierTour::Scene &scene : EarlierTour::flashScenes(input, &reading)) {
        FuzzSupport::require(scene.pictures.size() <= 2, "a Flash scene names its picture whole or cut");
        FuzzSupport::require(staysInside(scene), "a Flash scene's pictures lie inside the tour");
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
    // give them: shown, whatever the text says, unless it is read whole.
    const QList<EarlierTour::LackingScene> lacking{{QStringLiteral("Hall"), QStringLiteral("hall")},
                                                   {QStringLiteral("Garden"), QStringLiteral("garden")}};
    if (FuzzSupport::writeInput(folder + QStringLiteral("/Html5/js/config.js"), input)) {
        const QStringList shown = EarlierTour::html5ScenesShown(folder + QStringLiteral("/Html5"), lacking);
        EarlierTour::html5Scenes(input, &reading);
        FuzzSupport::require(reading == EarlierTour::Reading::Read || shown.contains(QStringLiteral("Hall")),
                             "an HTML5 tour not read whole shows the scenes whose pictures it holds");
    }
    const QList<EarlierTour::LackingScene> lackingFlash{{QStringLiteral("Hall"), QStringLiteral("hall.jpg")}};
    if (FuzzSupport::writeInput(folder + QStringLiteral("/Flash/resources/bindata.lx"), Scrambler().scrambled(input)))
        EarlierTour::flashScenesShown(folder + QStringLiteral("/Flash"), lackingFlash);
    return 0;
}
