// The folders of src/ use one another top down: a lower folder includes no
// header of a higher one, and reaches it through an interface it declares
// itself. Each row names a folder and the folders it must not include.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// This tree's src/, or the one SKYLOOM_SOURCE_DIR names (to check another
// checkout).
QString sourceRoot()
{
    const QString other = qEnvironmentVariable("SKYLOOM_SOURCE_DIR");
    return QDir::cleanPath(other.isEmpty() ? QStringLiteral(SKYLOOM_TEST_DATA_DIR "/../../src") : other);
}

// Every "#include "folder/..."" of the folder's files naming one of the
// folders, as "file: include".
QStringList includesOf(const QString &folder, const QStringList &forbidden)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z0-9_]+)/([^\"]+)\""));
    QStringList found;
    QDirIterator files(sourceRoot() + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            const QRegularExpressionMatch match = include.match(line);
            if (match.hasMatch() && forbidden.contains(match.captured(1)))
                found.append(QDir(sourceRoot()).relativeFilePath(file.fileName()) + QStringLiteral(": ")
                             + line.trimmed());
        }
    }
    found.sort();
    return found;
}

} // namespace

class TestIncludeDirection : public QObject
{
    Q_OBJECT

private slots:
    void lowerFoldersIncludeNoHigherOne_data();
    void lowerFoldersIncludeNoHigherOne();
};

void TestIncludeDirection::lowerFoldersIncludeNoHigherOne_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("forbidden");
    QTest::addColumn<bool>("stillIncluded");

    const QStringList aboveViewer{"stage", "panels", "widgets", "properties",
                                  "browser", "app", "publish", "projectfile"};
    QTest::newRow("actions") << "actions" << (aboveViewer + QStringList{"viewer", "document", "items"}) << false;
    QTest::newRow("items") << "items" << (aboveViewer + QStringList{"viewer", "document"}) << false;
    QTest::newRow("document") << "document" << (aboveViewer + QStringList{"viewer"}) << false;
    QTest::newRow("viewer") << "viewer" << aboveViewer << false;
    QTest::newRow("stage") << "stage" << QStringList{"panels", "properties", "browser", "app"} << false;
    // Not yet: the stage makes and drives the live web map itself.
    QTest::newRow("stage, kinds") << "stage" << QStringList{"widgets"} << true;
    QTest::newRow("panels") << "panels"
                            << QStringList{"widgets", "properties", "browser", "app", "publish", "projectfile"}
                            << false;
    QTest::newRow("widgets") << "widgets" << QStringList{"properties", "browser", "app"} << false;
    // The property dock shows the record panels of browser/; the two docks
    // sit side by side under app/, and browser/ uses none of properties/.
    QTest::newRow("browser") << "browser" << QStringList{"properties", "app"} << false;
    QTest::newRow("properties") << "properties" << QStringList{"app"} << false;
    QTest::newRow("projectfile") << "projectfile"
                                 << QStringList{"panels", "properties", "browser", "app", "publish"} << false;
    QTest::newRow("publish") << "publish" << QStringList{"properties", "browser", "app"} << false;
}

void TestIncludeDirection::lowerFoldersIncludeNoHigherOne()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, forbidden);
    QFETCH(bool, stillIncluded);
    QVERIFY2(QDir(sourceRoot() + QLatin1Char('/') + folder).exists(), qPrintable(folder));
    const QStringList found = includesOf(folder, forbidden);
    if (stillIncluded)
        QEXPECT_FAIL("", "the kinds are not one table yet", Continue);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestIncludeDirection)
#include "tst_includedirection.moc"
