#include "publish/earliertour.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestEarlierTour : public QObject
{
    Q_OBJECT

private slots:
    void picturesNamedOutsideTheTourCountForNothing();
};

// A configuration edited by hand, or no tour's, may name pictures through
// "..", from the root or with the other separator. The scene lists them
// only as paths inside the tour, and such a picture is never held by the
// tour, even where a file of that name lies beside it.
void TestEarlierTour::picturesNamedOutsideTheTourCountForNothing()
{
    QFile file(TestSupport::dataPath(QStringLiteral("publish/earliertour/paths-leading-out.js")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray config = file.readAll();

    const QList<EarlierTour::Scene> scenes = EarlierTour::html5Scenes(config);
    QCOMPARE(scenes.size(), 1);
    QCOMPARE(scenes.first().name, QStringLiteral("Hall"));
    QCOMPARE(scenes.first().pictures.size(), 4);
    for (const QString &picture : scenes.first().pictures) {
        QVERIFY2(!picture.startsWith(QLatin1Char('/')) && !picture.contains(QLatin1Char('\\'))
                     && !picture.split(QLatin1Char('/')).contains(QStringLiteral("..")),
                 qPrintable(picture));
    }
    QVERIFY(scenes.first().pictures.contains(QStringLiteral("Lxscene/hall/Iphone/hall_0.jpg")));

    // Every file named is there, the two outside the tour beside it.
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString tour = top.filePath(QStringLiteral("site/Html5"));
    const QStringList files{tour + QStringLiteral("/Lxscene/hall/Iphone/hall_0.jpg"),
                            tour + QStringLiteral("/pre_hall.jpg"), top.filePath(QStringLiteral("site/hall_0.jpg")),
                            tour + QStringLiteral("/js/config.js")};
    for (const QString &path : files) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(TestSupport::writeFile(path, path.endsWith(QLatin1String(".js")) ? config : QByteArray("jpg")));
    }
    QCOMPARE(EarlierTour::html5ScenesShown(tour, {QStringLiteral("Hall")}), QStringList());
}

QTEST_GUILESS_MAIN(TestEarlierTour)
#include "tst_earliertour.moc"
