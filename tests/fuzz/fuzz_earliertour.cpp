// Reads the input as what an earlier tour's folder holds before a run
// replaces it: an HTML5 tour's js/config.js and a Flash tour's description,
// in the clear and scrambled. Whatever the text, the reading ends, names a
// scene only with a name, and never names a picture outside the tour.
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
    for (const EarlierTour::Scene &scene : EarlierTour::html5Scenes(input)) {
        FuzzSupport::require(!scene.name.isEmpty(), "an HTML5 scene has a name");
        FuzzSupport::require(staysInside(scene), "an HTML5 scene's pictures lie inside the tour");
    }
    for (const EarlierTour::Scene &scene : EarlierTour::flashScenes(input)) {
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
    const QStringList names{QStringLiteral("Hall"), QStringLiteral("Garden")};
    if (FuzzSupport::writeInput(folder + QStringLiteral("/Html5/js/config.js"), input))
        EarlierTour::html5ScenesShown(folder + QStringLiteral("/Html5"), names);
    if (FuzzSupport::writeInput(folder + QStringLiteral("/Flash/resources/bindata.lx"), Scrambler().scrambled(input)))
        EarlierTour::flashScenesShown(folder + QStringLiteral("/Flash"), names);
    return 0;
}
