// Writes a whole project into its ".lx" file and reads one back into a fresh
// document: stage settings, panoramas, maps, web-map markers, tours, and
// every container of widget items with the items' actions. Built on the
// stack for one save or one open.
#pragma once

#include "document/filestamp.h"
#include "document/pictureimports.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class LxActionModel;
class LxDocument;
class WorkProgress;
class LxPanoInfo;
class LxTour;
class PopWindow;
class QXmlStreamAttributes;
class QIODevice;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class ProjectSerializer
{
    Q_DECLARE_TR_FUNCTIONS(ProjectSerializer)

public:
    // Widget sets nest through pop-up windows; deeper sets than this are
    // skipped on reading, so a crafted file cannot exhaust the stack.
    static constexpr int maxWidgetSetDepth = 16;

    explicit ProjectSerializer(LxDocument *document);
    ~ProjectSerializer();

    // Writes the project to the file, replacing it only once everything was
    // written: on failure the old file stays whole, the result is false and
    // errorString() says why. Paths are stored relative to the new file's
    // folder, so a project saved into another folder opens from there.
    // beforeReplacing, when given, is asked just before the new file takes
    // the old one's place (ReplacementChecks): false keeps the old file.
    // whole, when given, is told the new file once it is whole, before that.
    bool save(const QString &path, const std::function<bool(QString *reason)> &beforeReplacing = {},
              const std::function<void(const FileStamp &made)> &whole = {});

    // Reads the project file into the document. A file that cannot be read,
    // is no project file of this version or is not well-formed XML changes
    // nothing: the result is false and errorString() says why. Inside a
    // well-formed file, missing and malformed values read leniently.
    bool open(const QString &path);

    // Whether the file at path is a project file, told by what it holds and
    // never by its name: its XML opens with the project's root element. Only
    // its beginning is read, and only from a regular file (a link followed).
    static bool isProjectFile(const QString &path);

    // Reads the document's own file into it, as LxDocument::open does
    // (LxDocument::readProjectFile): the file's kinds that were skipped and
    // the values changed on reading are kept in the document.
    static bool openDocument(LxDocument *document, QString *errorText, WorkProgress *progress = nullptr);

    // The whole project file, UTF-8, onto an open device; false when the
    // device did not take it all.
    bool write(QIODevice *device);

    // The same text a part at a time, for a caller that lets the event loop
    // run between parts: beginWrite starts the file on the device, each
    // writeNextPart writes one more part (the opening with the stage, one
    // skin item or pop-up window, one panorama, one map, the web map, one
    // tour, the closing) and says whether parts remain, endWrite ends the
    // writing with write()'s result. Each part looks its record up in the
    // document afresh, so an edit between parts gives a text that mixes
    // before and after, never a dangling record.
    void beginWrite(QIODevice *device);
    bool writeNextPart();
    bool endWrite();

    // Reports how far the next opens and saves got, and stops one that the
    // author cancelled (null for none, as at first): an open then changes
    // nothing, and a save leaves the file as it was. The pictures an open
    // looks at are looked at away from the calling thread.
    void setProgress(WorkProgress *progress) { m_progress = progress; }
    // Whether the last save or open stopped because the author cancelled it.
    bool wasCancelled() const { return m_cancelled; }
    // The bytes the last save wrote into the file, as they were written.
    QByteArray savedText() const { return m_savedText; }

    // Why the last save or open failed.
    QString errorString() const { return m_error; }
    // The file the last open read, or the last save wrote.
    FileStamp fileStamp() const { return m_fileStamp; }
    // Its folder then.
    FileStamp folderStamp() const { return m_folderStamp; }

    // The element names of the stage items that the last open passed over
    // because this version cannot read their kind, each named once.
    QStringList skippedWidgetKinds() const { return m_skippedWidgetKinds; }
    // Counts what else the open could not keep among them, named once.
    void noteUnreadItems(const QString &what);
    // The values of the last open that lay outside their range and were
    // brought into it, one line each ("Stage width \"-5\" became 800"), so
    // that the author can be told once.
    QStringList changedValues() const { return m_changedValues; }
    void noteChangedValue(const QString &what, const QString &stored, const QString &taken);
    // The pictures of the last open that cannot be opened or shown (the
    // items', the panoramas' and maps', the stage's background), a sentence
    // each naming the file and why, so that the author can be told once.
    QStringList unshownPictures() const { return m_unshownPictures; }
    // Those that can be shown, but whose data ends early (PictureEnd), a
    // sentence each naming the file.
    QStringList cutShortPictures() const { return m_cutShortPictures; }
    // The flat pictures of the last open that changed since the points on
    // them were placed, in a way the program cannot tell: what the author is
    // told of each (LxPanoInfo::takePointsNotice).
    QStringList pointsNotices() const { return m_pointsNotices; }

    // The document being written, or the one being read into: while open()
    // reads, a document of its own that is handed to the opened one only
    // once the whole file proved well formed.
    LxDocument *document() const { return m_document; }

    // For what reading does beyond the document read into (a default picture
    // copied into the project folder): while open() reads, the step waits
    // until the file proved well formed and runs then, in the order given;
    // otherwise it runs at once.
    void whenRead(std::function<void()> step);
    // For an item stored without pictures: when read, it takes its kind's
    // defaults, copied into the folder; those that could not be copied (a
    // project on a read-only medium) are named in unshownPictures(). Each
    // distinct picture is copied once however many items take it, and while
    // open() reads, away from the calling thread before the handing over.
    void importDefaultPicturesWhenRead(WidgetItem *item, const QString &folder);

    // For the pop-up window reader, which meets thousands of windows in a
    // large project: adds the window to the document's window list as
    // LxPopWndModel::addPopWindow does (a window of a listed name merges into
    // the listed one and is deleted), and says whether the list had a window
    // of its name, finding names without walking the list.
    bool addPopWindow(PopWindow *window);

    // Project-relative paths: relative to the folder of the file being
    // written or read ("/" separators, ".." steps for files outside it).
    // The empty text and the folder itself give the empty text; a relative
    // input comes back with "/" separators only.
    QString relativePath(const QString &path) const;
    // An absolute stored path as it is, a relative one joined to the folder
    // (and tidied), the empty text the folder itself.
    QString absolutePath(const QString &stored) const;
    // For paths the document keeps relative to its own folder and the file
    // stores as they are: when writing into another folder, a relative path
    // is rewritten to reach the same file from there. Absolute and empty
    // texts, and every text while the folder stays, come back unchanged.
    QString rebasedPath(const QString &stored) const;

    // The sections. Each reading operation starts on its section's start
    // element and leaves the reader on that section's end element.
    void writeSystem(QXmlStreamWriter &writer);
    void readSystem(QXmlStreamReader &reader);
    void writeGlobal(QXmlStreamWriter &writer);
    void readGlobal(QXmlStreamReader &reader);
    void writePanoramaSet(QXmlStreamWriter &writer);
    void readPanoramaSet(QXmlStreamReader &reader);
    void writeMapSet(QXmlStreamWriter &writer);
    void readMapSet(QXmlStreamReader &reader);
    void writeGMapSet(QXmlStreamWriter &writer);
    void readGMapSet(QXmlStreamReader &reader);
    void writeTourSet(QXmlStreamWriter &writer);
    void readTourSet(QXmlStreamReader &reader);

    // One "WidgetSet" element holding an element for every item of a kind
    // the file knows; items of other kinds are not written.
    void writeWidgetSet(const QVector<WidgetItem *> &items, QXmlStreamWriter &writer);
    // Reads the "WidgetSet" the reader stands on, up to its end, appending
    // what it reads to items (pop-up windows go to the document's window
    // list instead). Elements of kinds the program does not know are skipped.
    void readWidgetSet(QVector<WidgetItem *> &items, QXmlStreamReader &reader);
    // Every item read comes through here: a width or height below a pixel,
    // which no edit gives an item its grips resize, opens at the smallest
    // size a grip gives; a negative one of an item without grips opens at
    // 0. The web map's marker items stand at 0 x 0 (the page draws their
    // markers) and keep that. Each change is noted.
    void bringSizeIntoRange(WidgetItem &item, bool webMapMarker);

    // One "ActionSet" element per action, in list order.
    void writeActionSet(const LxActionModel &actions, QXmlStreamWriter &writer);
    // Reads the "ActionSet" the reader stands on: its first element, when it
    // is an action's, is appended to actions; the reader is left on the
    // set's end element.
    void readActionSet(LxActionModel &actions, QXmlStreamReader &reader);

private:
    // The parts of writeNextPart, in file order.
    enum class WritePart { Opening, SkinItems, Panoramas, Maps, WebMap, Tours, Done };

    void writePanorama(const LxPanoInfo &pano, QXmlStreamWriter &writer);
    void writeMap(const LxPanoInfo &map, QXmlStreamWriter &writer);
    void writeTour(const LxTour &tour, QXmlStreamWriter &writer);
    // One element of a widget set (nothing for kinds without one).
    void writeWidget(WidgetItem *item, QXmlStreamWriter &writer);
    // The root's sections, up to the root's end or the stream's first error.
    void readProject(QXmlStreamReader &reader);
    // Reads the content into the document being read into; false, with the
    // error text set, when it is no well-formed project file of this version.
    bool readContent(const QByteArray &content, const QString &path);
    // Gives what was read into `read` to the document open() is for, as
    // reading straight into it would have left it.
    void handOver(LxDocument &read);
    // What lookAtPictures found of one picture.
    struct ShownPicture
    {
        QString problem;
        QString cutShort;
        QString pointsNotice;
    };
    // Looks at the read records' pictures and the stage's background, which
    // the stage opens once the project is on show (path: the project file),
    // and notes the picture of each flat record that keeps the one its
    // points were taken on (LxPanoInfo::notePicture); then brings the
    // default pictures that the items read wait for into their folders.
    // False when the author cancelled.
    bool lookAtPictures(LxDocument &read, const QString &path, std::vector<ShownPicture> *found);
    // Adds the pictures found that cannot be opened to unshownPictures(),
    // those cut short to cutShortPictures(), and what the author is told of
    // the points on them to pointsNotices().
    void noteShownPictures(const std::vector<ShownPicture> &found);
    // Tells the progress how far reading got; raises the reader's error
    // when the author cancelled.
    void reportReading(QXmlStreamReader &reader);
    // How many parts writeNextPart() writes of the document as it stands.
    qint64 partCount() const;
    // The key frame's panorama: the opened document's, then one read.
    LxPanoInfo *panoByPath(const QString &path) const;
    void setFolder(const QString &projectFilePath);
    // Hands what the writer has put together so far to the device being
    // written, once it is long enough or when all is asked for. Called
    // between elements only.
    void passPendingText(bool all = false);
    bool fail(const QString &text);
    // Brings a panorama's projection and stored field of view into their
    // ranges, noting what changed.
    void bringViewIntoRange(LxPanoInfo &pano, const QXmlStreamAttributes *field);

    LxDocument *m_document;
    // While open() reads into a document of its own: the document it opens.
    LxDocument *m_opened = nullptr;
    // While open() reads: the steps waiting for the file to prove well
    // formed, and the pop-up windows of a name already listed, merged into
    // the listed one when the read is handed over.
    std::vector<std::function<void()>> m_afterReading;
    // While open() reads: the items that take their kind's default
    // pictures, each with its folder.
    std::vector<std::pair<WidgetItem *, QString>> m_takingDefaults;
    // The pictures brought into project folders so far.
    PictureImports m_pictureImports;
    std::vector<std::unique_ptr<PopWindow>> m_repeatedWindows;
    QString m_folder;           // base of project-relative paths
    QString m_documentFolder;   // folder of the document's own file
    QString m_error;
    WorkProgress *m_progress = nullptr;
    bool m_cancelled = false;
    // While open() reads: what its progress counts the reading as.
    qint64 m_readingTotal = 0;
    // While save() writes: what its progress counts the writing of the
    // text as (the writing of the file is the other half).
    qint64 m_writeTotal = 0;
    QByteArray m_savedText;
    FileStamp m_fileStamp;
    FileStamp m_folderStamp;
    QStringList m_skippedWidgetKinds;
    QStringList m_changedValues;
    QStringList m_unshownPictures;
    QStringList m_cutShortPictures;
    QStringList m_pointsNotices;
    int m_widgetSetDepth = 0;
    // The first window of each name in the document's window list, once the
    // reader asked for one.
    QHash<QString, WidgetItem *> m_windowsByName;
    bool m_windowsIndexed = false;
    // From beginWrite to endWrite: the writer, the text it made that was not
    // yet passed on, where it goes, and the part to write next (at the
    // record of that index).
    std::unique_ptr<QXmlStreamWriter> m_writer;
    QString m_pending;
    QIODevice *m_device = nullptr;
    bool m_deviceFailed = false;
    WritePart m_part = WritePart::Done;
    qsizetype m_partIndex = 0;
};
