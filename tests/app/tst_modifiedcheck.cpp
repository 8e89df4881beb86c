/*
 * Checks that ModifiedCheck tells whether a document still matches the bytes it was saved as, and
 * that it works in small steps. The data-driven test writes a document of 400 panoramas to memory,
 * applies one edit, then looks at the answer and at how many steps it took. The other test counts
 * the steps for a document left unchanged.
 */
#include "app/modifiedcheck.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "projectfile/projectserializer.h"
#include "testsupport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

QByteArray written(LxDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ProjectSerializer(&document).write(&buffer);
    return buffer.data();
}

void addPanoramas(LxDocument &document, int count)
{
    for (int i = 0; i < count; ++i) {
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("Room %1").arg(i);
        pano->path = QStringLiteral("/pictures/room%1.jpg").arg(i);
        document.panoModel.appendPano(pano);
    }
}

using Edit = std::function<void(LxDocument &)>;

} // namespace

// Lets an Edit travel through the test table, since addColumn and QFETCH need a declared metatype.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Edit)

class TestModifiedCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void comparesWithTheSavedBytes_data();
    void comparesWithTheSavedBytes();
    void writesAPartAStep();

private:
    QTemporaryDir m_folder;
};

void TestModifiedCheck::initTestCase()
{
    QVERIFY(m_folder.isValid());
    TestSupport::isolateConfiguration();
}

void TestModifiedCheck::comparesWithTheSavedBytes_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("differs");
    // Decided in less than half the steps a whole comparison takes: the
    // check stops at the first piece of text that differs.
    QTest::addColumn<bool>("decidedEarly");

    QTest::newRow("unchanged") << Edit([](LxDocument &) {}) << false << false;
    QTest::newRow("stage width") << Edit([](LxDocument &document) { document.stageWidth = 1024; }) << true
                                 << true;
    QTest::newRow("last panorama renamed") << Edit([](LxDocument &document) {
        document.panoModel.records.last()->name = QStringLiteral("Cellar");
    }) << true << false;
    QTest::newRow("panorama added") << Edit([](LxDocument &document) { addPanoramas(document, 1); })
                                    << true << false;
    // takeLast() only hands the pointer back, so the record is deleted here.
    QTest::newRow("last panorama gone") << Edit([](LxDocument &document) {
        delete document.panoModel.records.takeLast();
    }) << true << false;
}

void TestModifiedCheck::comparesWithTheSavedBytes()
{
    QFETCH(Edit, edit);
    QFETCH(bool, differs);
    QFETCH(bool, decidedEarly);

    LxDocument document(m_folder.filePath(QStringLiteral("Large.lx")));
    addPanoramas(document, 400);
    const QByteArray saved = written(document);
    const auto stepsToDecide = [&] {
        ModifiedCheck check(&document, saved);
        // Starts at 1 because the call that returns true ends the loop uncounted: two false
        // answers and then true make 3 steps.
        int steps = 1;
        while (!check.step(0ms))
            ++steps;
        return steps;
    };
    // Measured before the edit, while nothing differs and the comparison has to run to its end.
    const int wholeComparison = stepsToDecide();
    edit(document);
    // The halving is integer division: if the whole takes 401 steps, early means at most 199.
    QCOMPARE(stepsToDecide() < wholeComparison / 2, decidedEarly);

    ModifiedCheck check(&document, saved);
    QVERIFY(!check.isDecided());
    check.finish();
    QVERIFY(check.isDecided());
    QCOMPARE(check.differs(), differs);
    // Confirms the expected column itself by writing the edited document out in full and comparing
    // all the bytes.
    QCOMPARE(check.differs(), written(document) != saved);
}

// A step with no time to spare writes one part, so that the event loop runs
// between the panoramas of a large project.
void TestModifiedCheck::writesAPartAStep()
{
    LxDocument document(m_folder.filePath(QStringLiteral("Steps.lx")));
    addPanoramas(document, 50);
    ModifiedCheck check(&document, written(document));
    int steps = 1;
    while (!check.step(0ms))
        ++steps;
    // More than one step for each panorama, so no step can have covered two of them throughout.
    QVERIFY2(steps > 50, qPrintable(QString::number(steps)));
    QVERIFY(!check.differs());
}

QTEST_MAIN(TestModifiedCheck)
#include "tst_modifiedcheck.moc"
