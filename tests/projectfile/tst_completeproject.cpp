// One project file that holds every section, record, widget kind and action
// kind the program stores, each kind in every container the tool box lets
// the author place it in, with values that differ from every default: what
// is opened and written again must be the same element tree.
#include "actions/lxaction.h"
#include "actions/lxactionmodel.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "items/itemkind.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "projectfile/projectserializer.h"
#include "testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using TestSupport::readAll;

// The element tree of an XML text, one line an element: its path from the
// root and its attributes sorted by name. Text between elements is left out.
QStringList elementTree(const QByteArray &xml)
{
    QStringList lines;
    QStringList path;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            QStringList attributes;
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                attributes << attribute.name().toString() + QStringLiteral("=\"") + attribute.value().toString()
                        + QLatin1Char('"');
            attributes.sort();
            lines << path.join(QLatin1Char('/')) + QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    if (reader.hasError())
        lines << QStringLiteral("error: ") + reader.errorString();
    return lines;
}

QString fixturePath()
{
    return TestSupport::dataPath(QStringLiteral("projectfile/complete.lx"));
}

// The containers a widget element can stand in, by the path of its set.
const QString skin = QStringLiteral("Skyloom/Global/WidgetSet");
const QString window = QStringLiteral("Skyloom/Global/WidgetSet/PopWindow/WidgetSet");
const QString panorama = QStringLiteral("Skyloom/PanoramaSet/Panorama/WidgetSet");
const QString map = QStringLiteral("Skyloom/MapSet/Map/WidgetSet");
const QString webMap = QStringLiteral("Skyloom/GMapSet/GMap/WidgetSet");

// Where the tool box lets the author place each kind that has an element:
// the skin and pop-up windows take the interface widgets, a panorama its
// hotspots and media, maps and the web map their markers.
QMap<QString, QStringList> containersOfKinds()
{
    const QStringList interface{skin, window};
    return {
        {QStringLiteral("Button"), interface},
        {QStringLiteral("Thumbnail"), interface},
        {QStringLiteral("Map"), interface},
        {QStringLiteral("GMap"), interface},
        {QStringLiteral("ImageViewer"), interface},
        {QStringLiteral("TextArea"), interface},
        {QStringLiteral("Combox"), interface},
        {QStringLiteral("Flash"), {skin, window, panorama}},
        {QStringLiteral("Video"), {skin, window, panorama}},
        {QStringLiteral("PopWindow"), {skin}},
        {QStringLiteral("Hotspot"), {panorama, map, webMap}},
        {QStringLiteral("CustomHotspot"), {panorama}},
        {QStringLiteral("Radar"), {map, webMap}},
    };
}

} // namespace

class TestCompleteProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsEveryKindInEveryContainer();
    void readsBackAsWritten();
    void readsWindowsSeparators();
};

void TestCompleteProject::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// Guards the fixture itself: a kind that gains an element, or an action
// kind, is missing here until the fixture holds it.
void TestCompleteProject::holdsEveryKindInEveryContainer()
{
    const QStringList tree = elementTree(readAll(fixturePath()));
    QVERIFY(!tree.isEmpty());
    QSet<QString> placed;   // "container element"
    for (const QString &line : tree) {
        const QString path = line.section(QLatin1Char(' '), 0, 0);
        placed.insert(path.section(QLatin1Char('/'), 0, -2) + QLatin1Char(' ')
                      + path.section(QLatin1Char('/'), -1));
    }

    const QMap<QString, QStringList> containers = containersOfKinds();
    for (int kind = 0; kind < 64; ++kind) {
        const ItemKind *element = ItemKind::forType(kind);
        if (!element || element->element.name.isEmpty())
            continue;
        const QString name = element->element.name;
        QVERIFY2(containers.contains(name), qPrintable(name + QStringLiteral(" has no row")));
        for (const QString &container : containers.value(name))
            QVERIFY2(placed.contains(container + QLatin1Char(' ') + name),
                     qPrintable(name + QStringLiteral(" is missing in ") + container));
    }

    // Every action kind, read from the file.
    LxDocument document(fixturePath());
    QVERIFY(document.open());
    QSet<int> actionKinds;
    const auto collect = [&actionKinds](const QVector<WidgetItem *> &items, const auto &self) -> void {
        for (const WidgetItem *item : items) {
            for (const LxAction *action : item->actionModel.actions())
                actionKinds.insert(action->type);
            if (const auto *popup = dynamic_cast<const PopWindow *>(item))
                self(popup->items, self);
        }
    };
    collect(document.stageItems, collect);
    collect(document.popWndModel.records, collect);
    for (const LxPanoInfo *pano : document.panoModel.records)
        collect(pano->items, collect);
    for (const LxPanoInfo *record : document.mapModel.records)
        collect(record->items, collect);
    collect(document.webMapInfo.items, collect);
    // Links to a map or a tour have a name in the list but no action.
    for (int kind = 0; kind < LxAction::KindNone; ++kind) {
        if (kind == LxAction::KindLinkMap || kind == LxAction::KindLinkTour)
            continue;
        QVERIFY2(actionKinds.contains(kind), qPrintable(QStringLiteral("action kind %1").arg(kind)));
    }
}

void TestCompleteProject::readsBackAsWritten()
{
    // Opened from a copy, so that nothing the reader might make lands in
    // the source tree.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("complete.lx"));
    QVERIFY(QFile::copy(fixturePath(), path));
    LxDocument document(path);
    QString error;
    QVERIFY2(document.open(&error), qPrintable(error));
    QCOMPARE(document.unreadItemKinds, QStringList());

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    QVERIFY(ProjectSerializer(&document).write(&written));
    const QStringList expected = elementTree(readAll(fixturePath()));
    const QStringList actual = elementTree(written.data());
    for (int i = 0; i < qMin(expected.size(), actual.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

// A build for Windows wrote "\\" between folders: every stored relative path
// reads the same with it and is written again with "/".
void TestCompleteProject::readsWindowsSeparators()
{
    QString content = QString::fromUtf8(readAll(fixturePath()));
    static const QRegularExpression relativeValue(QStringLiteral("=\"((?:resource|pano|map|\\.\\.)/[^\"]*)\""));
    int changed = 0;
    for (QRegularExpressionMatchIterator it = relativeValue.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString windows = match.captured(1);
        windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
        content.replace(match.capturedStart(1), windows.size(), windows);
        ++changed;
    }
    QVERIFY(changed > 40);
    for (const char *attribute : {"SoundPath=\"resource\\audio\\hall.mp3\"", "BGImage=\"resource\\image\\stage",
                                  "BGImagePath=\"resource\\image\\info.png\"", "Path=\"resource\\audio\\door.mp3\"",
                                  "ImagePath=\"resource\\image\\photo.png\""})
        QVERIFY2(content.contains(QLatin1String(attribute)), attribute);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("complete.lx"));
    QVERIFY(TestSupport::writeFile(path, content.toUtf8()));
    LxDocument document(path);
    QString error;
    QVERIFY2(document.open(&error), qPrintable(error));
    QCOMPARE(document.backgroundImage, QStringLiteral("resource/image/stage backdrop.png"));

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    QVERIFY(ProjectSerializer(&document).write(&written));
    const QStringList expected = elementTree(readAll(fixturePath()));
    const QStringList actual = elementTree(written.data());
    for (int i = 0; i < qMin(expected.size(), actual.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

QTEST_MAIN(TestCompleteProject)
#include "tst_completeproject.moc"
