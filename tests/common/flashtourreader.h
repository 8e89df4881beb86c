// Reads a published Flash tour back: the description parsed into a tree, and
// a check that every file the description names is in the tour.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class FlashPublisher;
class WidgetItem;

// One element of the description: its text, or its child elements.
struct FlashNode
{
    QString name;
    QString text;
    QList<FlashNode> children;

    QStringList childNames() const;
    // The first child of that name; a path "a/b" descends. Null when absent.
    const FlashNode *child(const QString &path) const;
    // The text of the child at that path, "<missing>" when there is none.
    QString value(const QString &path) const;
    // Every element of that name at any depth below, in document order.
    QList<const FlashNode *> descendants(const QString &name) const;
};

class FlashTourReader
{
public:
    // Turns the description file's bytes into XML; the identity when null.
    using Decoder = std::function<QByteArray(const QByteArray &)>;

    // Parses XML text (an element-only description or one node of it).
    static FlashNode parse(const QByteArray &xml, QString *error = nullptr);
    // The nodes the publisher writes for the items, read back as the
    // children of one element "Items".
    static FlashNode writtenItems(FlashPublisher &publisher, const QString &scope,
                                  const QVector<WidgetItem *> &items, QString *error = nullptr);

    // Undoes the scrambling of a published description with the table and
    // key of the settings store, as the publish command scrambles it.
    static Decoder descrambler();

    // Reads <flashFolder>/resources/bindata.lx through the decoder.
    bool read(const QString &flashFolder, const Decoder &decode = {});

    // The files the description names that are neither in the tour's folder
    // nor an entry of a package. The packages are the zip files the
    // description names that exist, read entry by entry, and those of
    // registered: each package's absolute path with the absolute paths of the
    // files it will store, as the publisher registers them before packing
    // (a registered package counts as present).
    QStringList missingFiles(const QMap<QString, QVector<QString>> &registered = {}) const;

    // The entry names of the zip package at path; empty when it cannot be
    // read.
    static QStringList packageEntries(const QString &path);
    // Each entry of the zip package at path with its bytes, in stored
    // order; empty when it cannot be read.
    static QList<QPair<QString, QByteArray>> packageContents(const QString &path);

    FlashNode root;
    QString flashFolder;
    QString error;
};
