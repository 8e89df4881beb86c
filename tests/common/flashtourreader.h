// Reads a published Flash tour back: the description parsed into a tree, and
// a check that every file the description names is in the tour.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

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

    // Reads <flashFolder>/resources/bindata.lx through the decoder.
    bool read(const QString &flashFolder, const Decoder &decode = {});

    // The files the description names that are neither in the tour's folder
    // nor an entry of a package. packages maps each package's absolute path
    // to the absolute paths of the files it stores, as the publisher
    // registers them; a registered package counts as present.
    QStringList missingFiles(const QMap<QString, QVector<QString>> &packages = {}) const;

    FlashNode root;
    QString flashFolder;
    QString error;
};
