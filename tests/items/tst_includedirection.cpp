// The folders of src/ use one another top down: a lower folder includes no
// header of a higher one, and reaches it through an interface it declares
// itself. Each row names a folder and the folders it must not include.
// Outside the kinds' own files, code asks an item's virtual functions
// instead of testing its kind.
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

// The lines of the folder's files that the pattern matches, as
// "file: line".
QStringList linesMatching(const QString &folder, const QRegularExpression &pattern)
{
    QStringList found;
    QDirIterator files(sourceRoot() + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            if (pattern.match(line).hasMatch())
                found.append(QDir(sourceRoot()).relativeFilePath(file.fileName()) + QStringLiteral(": ")
                             + line.trimmed());
        }
    }
    found.sort();
    return found;
}

// Every "#include "folder/..."" of the folder's files naming one of the
// folders, as "file: include".
QStringList includesOf(const QString &folder, const QStringList &forbidden)
{
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"(%1)/")
                                         .arg(forbidden.join(QLatin1Char('|'))));
    return linesMatching(folder, include);
}

} // namespace

class TestIncludeDirection : public QObject
{
    Q_OBJECT

private slots:
    void lowerFoldersIncludeNoHigherOne_data();
    void lowerFoldersIncludeNoHigherOne();
    void noKindIsTestedOutsideItsFiles_data();
    void noKindIsTestedOutsideItsFiles();
};

void TestIncludeDirection::lowerFoldersIncludeNoHigherOne_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("forbidden");

    const QStringList aboveViewer{"stage", "panels", "widgets", "properties",
                                  "browser", "app", "publish", "projectfile"};
    QTest::newRow("actions") << "actions" << (aboveViewer + QStringList{"viewer", "document", "items"});
    QTest::newRow("items") << "items" << (aboveViewer + QStringList{"viewer", "document"});
    QTest::newRow("document") << "document" << (aboveViewer + QStringList{"viewer"});
    QTest::newRow("viewer") << "viewer" << aboveViewer;
    QTest::newRow("stage") << "stage" << QStringList{"widgets", "panels", "properties", "browser", "app"};
    QTest::newRow("panels") << "panels"
                            << QStringList{"widgets", "properties", "browser", "app", "publish", "projectfile"};
    QTest::newRow("widgets") << "widgets" << QStringList{"properties", "browser", "app"};
    // The property dock shows the record panels of browser/; the two docks
    // sit side by side under app/, and browser/ uses none of properties/.
    QTest::newRow("browser") << "browser" << QStringList{"properties", "app"};
    QTest::newRow("properties") << "properties" << QStringList{"app"};
    QTest::newRow("projectfile") << "projectfile"
                                 << QStringList{"panels", "properties", "browser", "app", "publish"};
    QTest::newRow("publish") << "publish" << QStringList{"properties", "browser", "app"};
    // The list of the kinds' rows is reached through the table alone; the
    // program's start puts it in place.
    QTest::newRow("the kinds' list") << "." << QStringList{"kinds"};
}

void TestIncludeDirection::lowerFoldersIncludeNoHigherOne()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, forbidden);
    QVERIFY2(QDir(sourceRoot() + QLatin1Char('/') + folder).exists(), qPrintable(folder));
    QStringList found = includesOf(folder, forbidden);
    found.removeIf([](const QString &include) {
        return include.startsWith(QLatin1String("kinds/")) || include.startsWith(QLatin1String("app/main.cpp:"));
    });
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TestIncludeDirection::noKindIsTestedOutsideItsFiles_data()
{
    QTest::addColumn<QString>("folder");
    for (const char *folder : {"stage", "document", "viewer", "app"})
        QTest::newRow(folder) << QString::fromLatin1(folder);
}

void TestIncludeDirection::noKindIsTestedOutsideItsFiles()
{
    QFETCH(QString, folder);
    // An item's type compared with a kind's number, or an item cast to a
    // kind's class.
    static const QRegularExpression kindTest(QStringLiteral(
        "[=!]=\\s*WidgetType::typeId\\(|dynamic_cast<(const )?(?!WidgetItem\\b|QGraphics)\\w+(Item|Window) \\*>"));
    const QStringList found = linesMatching(folder, kindTest);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestIncludeDirection)
#include "tst_includedirection.moc"
