// The choices with which a project is published, and the application-wide
// file "LxPREF.conf" that keeps the last saved choices.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

class PublishSettings
{
public:
    // Every default; outputPath is the preferences' Output folder.
    PublishSettings();
    ~PublishSettings();

    // "LxPREF.conf" in the configuration folder.
    static QString filePath();

    // Reads the file into this record and into the document's automatic stage
    // size flag. A missing file, a wrong root or version, or malformed XML
    // keeps what was read so far and the earlier values of everything else;
    // the result is false then (true also when there is no file yet).
    bool load(bool &autoStageWH, const QString &path = filePath());
    // Writes this record and the flag to the file, replacing it whole; false,
    // with the reason in errorText when given, when it could not be written.
    bool save(bool autoStageWH, const QString &path = filePath(),
              QString *errorText = nullptr) const;
    // The whole text save writes; empty when it cannot be written.
    QByteArray fileContent(bool autoStageWH) const;

    // Names the published tour after the project file (tour.lx gives
    // "tour", a.lxb.lx "a.lxb") and puts it in a folder of that name, made
    // safe as a file name, in the preferences' Output folder.
    void nameAfterProjectFile(const QString &projectFilePath);

    // The "Publish" element alone, for the two above. The reader stands on
    // its start element and leaves it at its end element.
    void readPublishElement(QXmlStreamReader &reader, bool &autoStageWH);
    void writePublishElement(QXmlStreamWriter &writer, bool autoStageWH) const;

    QString ProjectName;
    QString outputPath;
    bool isInitFullScreen = false;
    QString bgSound;
    bool IsBGSoundLoop = false;
    bool DoubleClickFullScreen = true;
    bool isWholeMapShow = true;
    bool isMainWindowFullScreen = true;
    bool isAddSceneNameToMenu = true;
    bool IsLoadFirstScene = true;
    QString defaultMovie;
    bool isInitMoviePlaying = true;
    bool flashFormat = true;
    bool html5Format = true;
    bool isSliceDisplay = false;
    bool SliceBlur = false;
    bool SliceGray = false;
    bool isPrePanoSize = false;
    int PrePanoSizeRatio = 50;
    bool isShowFullMap = true;
    bool autoOpenFolder = true;
    // Loading bar: anchor, colours, text flag (the check box state, 0 or 2)
    // and its rectangle on the stage.
    int Anchor = 0;
    QColor bgColor = QColor(255, 228, 251, 245);
    QColor barColor = QColor(255, 76, 169, 210);
    QColor progressbarColor = QColor(1, 1, 1, 245);
    int ShowProgressText = 0;
    int Width = 400;
    int Height = 10;
    int PosX = 450;
    int PosY = 400;
};
