// The folders of src/ use one another top down: a lower folder includes no
// header of a higher one, and reaches it through an interface it declares
// itself. Each row names a folder and the folders it must not include.
// Outside the kinds' own files, code asks an item's virtual functions
// instead of testing its kind. Nor is a function that a lower folder declares
// defined in a higher one, where the lower folder's calls would reach up.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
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

// The folders from the bottom up; a folder may define only what it or a
// folder below it declares. Folders of one rank use none of each other.
const QList<QStringList> foldersBottomUp = {
    {"actions"}, {"items"}, {"document"}, {"viewer"}, {"stage"}, {"panels"}, {"widgets"},
    {"projectfile"}, {"publish", "browser"}, {"properties"}, {"app"}, {"kinds"},
};

int rankOf(const QString &folder)
{
    for (int rank = 0; rank < foldersBottomUp.size(); ++rank) {
        if (foldersBottomUp[rank].contains(folder))
            return rank;
    }
    return -1;
}

// The files of src/ with the suffix, by their paths under src/.
QStringList sourceFiles(const QString &suffix)
{
    QStringList files;
    QDirIterator found(sourceRoot(), {QStringLiteral("*.") + suffix}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(QDir(sourceRoot()).relativeFilePath(found.next()));
    files.sort();
    return files;
}

QStringList linesOf(const QString &path)
{
    QFile file(sourceRoot() + QLatin1Char('/') + path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Every "Name::function(" defined in a .cpp of a folder above all the
// folders whose headers declare Name (a class, struct or namespace), as
// "file:line: Name::function (header)".
QStringList definitionsAboveTheirDeclaration()
{
    static const QRegularExpression declared(
        QStringLiteral("^\\s*(?:(?:class|struct)\\s+(\\w+)\\b[^;]*|namespace\\s+(\\w+)\\s*\\{?\\s*)$"));
    QHash<QString, QString> headerOf; // the highest header naming it
    for (const QString &header : sourceFiles(QStringLiteral("h"))) {
        const QString folder = header.section(QLatin1Char('/'), 0, 0);
        for (const QString &line : linesOf(header)) {
            const QRegularExpressionMatch match = declared.match(line);
            if (!match.hasMatch())
                continue;
            const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            const QString known = headerOf.value(name);
            if (known.isEmpty() || rankOf(folder) > rankOf(known.section(QLatin1Char('/'), 0, 0)))
                headerOf.insert(name, header);
        }
    }
    // A definition starts its line: a return type, then Name::function(.
    static const QRegularExpression defined(
        QStringLiteral("^(?![\\s#/]|return\\b)[^;=]*?\\b(\\w+)::(~?\\w+)\\s*\\("));
    QStringList found;
    for (const QString &source : sourceFiles(QStringLiteral("cpp"))) {
        const int rank = rankOf(source.section(QLatin1Char('/'), 0, 0));
        const QStringList lines = linesOf(source);
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = defined.match(lines[i]);
            const QString header = match.hasMatch() ? headerOf.value(match.captured(1)) : QString();
            if (!header.isEmpty() && rankOf(header.section(QLatin1Char('/'), 0, 0)) < rank)
                found.append(QStringLiteral("%1:%2: %3::%4 (%5)")
                                 .arg(source)
                                 .arg(i + 1)
                                 .arg(match.captured(1), match.captured(2), header));
        }
    }
    return found;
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
    void noFunctionIsDefinedAboveItsDeclaration();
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
    // The document tells apart the items it keeps itself (the pop-up
    // window, the map viewer, the web map) by their classes' numbers.
    QTest::addColumn<bool>("classNumbersToo");
    QTest::newRow("stage") << "stage" << true;
    QTest::newRow("document") << "document" << false;
    QTest::newRow("viewer") << "viewer" << true;
    QTest::newRow("browser") << "browser" << true;
    QTest::newRow("app") << "app" << true;
}

void TestIncludeDirection::noKindIsTestedOutsideItsFiles()
{
    QFETCH(QString, folder);
    QFETCH(bool, classNumbersToo);
    // An item's type compared with a kind's number, or an item cast to a
    // kind's class; and an item's type compared with a class's Type.
    static const QRegularExpression kindTest(QStringLiteral(
        "[=!]=\\s*WidgetType::typeId\\(|dynamic_cast<(const )?(?!WidgetItem\\b|QGraphics)\\w+(Item|Window) \\*>"));
    static const QRegularExpression classNumberTest(
        QStringLiteral("type\\(\\)\\s*[=!]=\\s*(?!QGraphics)\\w+::Type\\b"));
    QStringList found = linesMatching(folder, kindTest);
    if (classNumbersToo)
        found += linesMatching(folder, classNumberTest);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TestIncludeDirection::noFunctionIsDefinedAboveItsDeclaration()
{
    // Each folder of src/ has a rank.
    for (const QString &header : sourceFiles(QStringLiteral("h")) + sourceFiles(QStringLiteral("cpp"))) {
        const QString folder = header.section(QLatin1Char('/'), 0, 0);
        if (folder != QLatin1String("webengine") && header.contains(QLatin1Char('/')))
            QVERIFY2(rankOf(folder) >= 0, qPrintable(header));
    }
    // The stage hands its live map to the web-map panels as the widget they
    // know (LxScene::webMapWidget); only they call it, beside the map's
    // class, which the stage cannot name.
    static const QRegularExpression allowed(QStringLiteral("^widgets/gmap2\\.cpp:\\d+: LxScene::webMapWidget "));
    QStringList found = definitionsAboveTheirDeclaration();
    found.removeIf([](const QString &definition) { return allowed.match(definition).hasMatch(); });
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestIncludeDirection)
#include "tst_includedirection.moc"
