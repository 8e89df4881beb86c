// Publishes the tours that the browser tests open: a tour of a fixed size and
// one that fills the window, through the real publish run, with the player
// from the build's Resources folder. Beside each tour, names.json lists the
// panorama names the tour was given, written by Qt's own JSON writer, for
// the tests to compare with what the browser reads.
//
//   publishtours <output folder> <resources folder>

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/userpreferences.h"
#include "publish/html5publisher.h"
#include "awkwardnames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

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
    }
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
    QFile names(folder + QStringLiteral("/names.json"));
    if (!names.open(QIODevice::WriteOnly)
        || names.write(QJsonDocument(QJsonArray::fromStringList(trickyNames)).toJson()) < 0) {
        err << names.fileName() << ": " << names.errorString() << Qt::endl;
        return false;
    }
    return true;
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
        && publishTour(output + QStringLiteral("/window"), true, err);
    return published ? 0 : 1;
}
