// The pictures of the stage's items during a publish: a large one is let go
// of and the item drawn as it was from a copy of what it showed; afterwards
// the picture is read again and the item holds it. A small one stays.
#include "testsupport.h"

#include "document/heldpictures.h"
#include "widgets/buttonitem.h"
#include "widgets/imageitem.h"
#include "workwait.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QColor quarterColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// A picture in four quarters of their own colours, so that a copy put in
// the wrong place shows.
QString writeQuarters(const QString &path, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, quarterColours[0]);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, quarterColours[1]);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, quarterColours[2]);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight, quarterColours[3]);
    painter.end();
    return picture.save(path) ? path : QString();
}

// The stage as the scene draws it.
QImage drawn(QGraphicsScene &scene)
{
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    scene.render(&painter, QRectF(canvas.rect()), QRectF(canvas.rect()));
    return canvas;
}

// The colours at points a quarter of the way in from each corner of the
// item's content, away from where the quarters meet.
QList<QColor> coloursOf(const QImage &stage, const QRectF &content)
{
    QList<QColor> colours;
    for (const QPointF &at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)})
        colours << stage.pixelColor(
            QPoint(int(content.x() + at.x() * content.width()), int(content.y() + at.y() * content.height())));
    return colours;
}

} // namespace

class TestItemPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void largePicturesAreSetAsideAndComeBack_data();
    void largePicturesAreSetAsideAndComeBack();

private:
    QTemporaryDir m_dir;
};

void TestItemPicture::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(m_dir.isValid());
}

void TestItemPicture::largePicturesAreSetAsideAndComeBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<bool>("setAside");
    QTest::newRow("image, its picture stretched over it") << QStringLiteral("image") << QSize(2000, 1600) << true;
    QTest::newRow("button, the middle of its picture shown") << QStringLiteral("button") << QSize(2000, 1600)
                                                             << true;
    QTest::newRow("image of a small picture") << QStringLiteral("image") << QSize(400, 300) << false;
}

void TestItemPicture::largePicturesAreSetAsideAndComeBack()
{
    QFETCH(QString, kind);
    QFETCH(QSize, pictureSize);
    QFETCH(bool, setAside);
    const QString path = writeQuarters(m_dir.filePath(kind + QStringLiteral(".png")), pictureSize);
    QVERIFY(!path.isEmpty());
    QGraphicsScene scene(0, 0, 400, 300);
    WidgetItem *item = nullptr;
    const QPixmap *held = nullptr;
    if (kind == u"image") {
        auto *image = new ImageItem;
        image->setFilePath(path);
        held = &image->picture.pixmap();
        item = image;
    } else {
        auto *button = new ButtonItem;
        button->setNormalImage(path);
        held = &button->shownPicture();
        item = button;
    }
    item->setRect(0, 0, 200, 120);
    item->setPos(100, 90);
    item->setEditable(false);
    scene.addItem(item);
    QCOMPARE(held->size(), pictureSize);
    const QRectF content(item->pos() + QPointF(item->margin / 2, item->margin / 2), item->rect().size());
    const QList<QColor> before = coloursOf(drawn(scene), content);
    QCOMPARE(QSet<QRgb>({before.at(0).rgb(), before.at(1).rgb(), before.at(2).rgb(), before.at(3).rgb()}).size(), 4);

    {
        const HeldPictures::SetAside aside;
        QCOMPARE(held->isNull(), setAside);
        QCOMPARE(coloursOf(drawn(scene), content), before);
    }
    QTRY_COMPARE_WITH_TIMEOUT(held->size(), pictureSize, workWaitMs);
    QCOMPARE(coloursOf(drawn(scene), content), before);
}

QTEST_MAIN(TestItemPicture)
#include "tst_itempicture.moc"
