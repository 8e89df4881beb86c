/*
 * Turns the XML of a published tour into a tree of FlashNode values and looks up in it the files
 * that the XML names. read() loads the description, decodes it if a decoder is given, and leaves
 * the tree in root and the folder in flashFolder; missingFiles() works from both, so it needs a
 * successful read() first. Lookups return pointers into the tree, which hold only while that tree
 * lives unchanged. The package functions need no instance and open the zip afresh at every call.
 */
#include "flashtourreader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <quazip.h>
#include <quazipfile.h>

#include "publish/flashpublisher.h"
#include "publish/scrambler.h"

namespace {

// Elements whose text names a file, as a path from the tour's folder; a
// name "Node/element" stands for that element of such nodes only.
const QStringList &tourPathElements()
{
    static const QStringList names{QStringLiteral("resFilePath"), QStringLiteral("bgSound"),
                                   QStringLiteral("mapImg"), QStringLiteral("zipPath"), QStringLiteral("Video/path"),
                                   QStringLiteral("SWFContainer/path")};
    return names;
}

// The elements a list entry of the kind above stands for.
QList<const FlashNode *> namedElements(const FlashNode &root, const QString &name)
{
    // Everything before the last slash: "Video/path" gives "Video", while "resFilePath" gives an
    // empty string and is looked for at any depth.
    const QString node = name.section(QLatin1Char('/'), 0, -2);
    if (node.isEmpty())
        return root.descendants(name);
    QList<const FlashNode *> found;
    for (const FlashNode *parent : root.descendants(node)) {
        if (const FlashNode *element = parent->child(name.section(QLatin1Char('/'), -1)))
            found << element;
    }
    return found;
}

// Elements whose text is a file name that a package stores.
const QStringList &tourPackageEntryElements()
{
    static const QStringList names{
        // Buttons, images and the close buttons of pop-up windows.
        QStringLiteral("normalImg"), QStringLiteral("pressImg"), QStringLiteral("overImg"), QStringLiteral("hint"),
        QStringLiteral("selectHint"), QStringLiteral("selectNormalImg"), QStringLiteral("selectPressImg"),
        QStringLiteral("selectOverImg"),
        // Text areas and combo boxes.
        QStringLiteral("image"), QStringLiteral("bgImg"), QStringLiteral("barImg"), QStringLiteral("selectImg")};
    return names;
}

// Expects the reader on a start element and leaves it on the matching end element. A nested
// element is consumed whole by the recursive call, so the end element seen in this loop is the
// node's own. A reader error also ends the loop, and the node then holds what was read up to
// there.
FlashNode readTourElement(QXmlStreamReader &reader)
{
    FlashNode node;
    node.name = reader.name().toString();
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement())
            break;
        if (reader.isStartElement())
            node.children << readTourElement(reader);
        else if (reader.isCharacters())
            node.text += reader.text();
    }
    // Beside child elements the text is mostly indentation, so a node keeps either text or
    // children, not both.
    if (!node.children.isEmpty())
        node.text.clear();
    return node;
}

// Adds a match before looking inside it, which gives document order and also finds matches nested
// in matches. The starting node itself is not tested.
void collectTourNodes(const FlashNode &node, const QString &name, QList<const FlashNode *> *found)
{
    for (const FlashNode &child : node.children) {
        if (child.name == name)
            *found << &child;
        collectTourNodes(child, name, found);
    }
}

} // namespace

QStringList FlashNode::childNames() const
{
    QStringList names;
    for (const FlashNode &node : children)
        names << node.name;
    return names;
}

// Takes the first match at every step and does not go back: for "a/b", a first "a" without a "b"
// gives null even if a second "a" has one.
const FlashNode *FlashNode::child(const QString &path) const
{
    const FlashNode *node = this;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        const FlashNode *next = nullptr;
        for (const FlashNode &candidate : node->children) {
            if (candidate.name == part) {
                next = &candidate;
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

// An element that is present but empty gives an empty string, as does one with child elements, so
// the marker text tells absence from emptiness.
QString FlashNode::value(const QString &path) const
{
    const FlashNode *node = child(path);
    return node ? node->text : QStringLiteral("<missing>");
}

QList<const FlashNode *> FlashNode::descendants(const QString &name) const
{
    QList<const FlashNode *> found;
    collectTourNodes(*this, name, &found);
    return found;
}

FlashNode FlashTourReader::parse(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    // With this off, a prefix that no xmlns declares is not an error, so a single node cut from a
    // larger description can be parsed.
    reader.setNamespaceProcessing(false);
    FlashNode node;
    if (reader.readNextStartElement())
        node = readTourElement(reader);
    // Steps past the root element, so that stray content after it shows up as a reader error.
    if (!reader.hasError())
        reader.readNext();
    if (error) {
        // Input that merely ends early is not reported: the caller gets the nodes read so far and
        // an empty error, or "no element" if not even a root was found.
        if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            *error = reader.errorString();
        else if (node.name.isEmpty())
            *error = QStringLiteral("no element");
        else
            error->clear();
    }
    return node;
}

FlashNode FlashTourReader::writtenItems(FlashPublisher &publisher, const QString &scope,
                                        const QVector<WidgetItem *> &items, QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    // The publisher may write several sibling nodes, and XML text needs a single root to be
    // parsed.
    writer.writeStartElement(QStringLiteral("Items"));
    publisher.writeItems(scope, items, &writer);
    writer.writeEndElement();
    return parse(buffer.data(), error);
}

FlashTourReader::Decoder FlashTourReader::descrambler()
{
    return [](const QByteArray &bytes) { return Scrambler().unscrambled(bytes); };
}

QStringList FlashTourReader::packageEntries(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    const QStringList names = zip.getFileNameList();
    zip.close();
    return names;
}

// All or nothing as far as opening goes: an entry that cannot be opened discards those gathered
// before it.
QList<QPair<QString, QByteArray>> FlashTourReader::packageContents(const QString &path)
{
    QList<QPair<QString, QByteArray>> entries;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // The file object reads whichever entry is current in the zip, so it is opened after each
        // move and closed before the next.
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        entries.append({zip.getCurrentFileName(), file.readAll()});
        file.close();
    }
    return entries;
}

// If the file cannot be opened, root keeps its earlier content. Otherwise parse() sets or clears
// error, and an empty error means success.
bool FlashTourReader::read(const QString &folder, const Decoder &decode)
{
    flashFolder = folder;
    QFile file(folder + QStringLiteral("/resources/bindata.lx"));
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    root = parse(decode ? decode(bytes) : bytes, &error);
    return error.isEmpty();
}

// Works in two passes, since names stored in packages can be judged only once the entries of all
// packages are known. An entry found in any package satisfies a name, whichever package the node
// itself points to.
QStringList FlashTourReader::missingFiles(const QMap<QString, QVector<QString>> &registered) const
{
    QStringList packagePaths;
    QStringList entryNames;
    for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
        // Keys are cleaned in the same way as the paths built below, because the two are compared
        // as text; a relative flashFolder would therefore not match an absolute key.
        packagePaths << QDir::cleanPath(it.key());
        for (const QString &file : it.value())
            entryNames << QFileInfo(file).fileName();
    }

    QStringList missing;
    QStringList namedFiles;
    for (const QString &name : tourPathElements()) {
        for (const FlashNode *node : namedElements(root, name)) {
            if (node->text.isEmpty())
                continue;
            // With the folder "/t" and the text "res/../a.zip" this gives "/t/a.zip".
            const QString path = QDir::cleanPath(flashFolder + QLatin1Char('/') + QDir::fromNativeSeparators(node->text));
            if (QFileInfo(path).isFile())
                namedFiles << path;
            else if (!packagePaths.contains(path))
                missing << name + QStringLiteral(": ") + node->text;
        }
    }
    for (const QString &path : std::as_const(namedFiles)) {
        if (path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
            entryNames << packageEntries(path);
    }
    for (const QString &name : tourPackageEntryElements()) {
        for (const FlashNode *node : root.descendants(name)) {
            // Compared with the whole text: entries read from a zip keep any folder part they were
            // stored with, while registered files count by bare file name.
            if (!node->text.isEmpty() && !entryNames.contains(node->text))
                missing << name + QStringLiteral(": ") + node->text;
        }
    }
    return missing;
}
