/*
 * Keeps the publish settings of a project as XML, both as a "Publish" element inside a larger
 * document and as a settings file of its own. One table ties each element name to a field, and
 * reading and writing both go by it, so the two cannot drift apart. load checks the root element
 * and hands "Publish" to readPublishElement; save builds the whole text in memory through
 * writePublishElement before it touches the file. The automatic stage size flag is no field of the
 * class, so callers pass it in and out beside the settings.
 */
#include "document/publishsettings.h"

#include "document/appsettings.h"
#include "document/atomicwrite.h"
#include "document/colortext.h"
#include "document/sanitizedfilename.h"
#include "document/userpreferences.h"
#include "document/xmlsafetext.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <variant>

namespace {

// An integer field that the file keeps as a flag: any non-zero value is
// written as 1, and the number read is kept as it is.
struct StoredAsFlag
{
    // The wrapper gives these fields a type of their own in Member; a bare int pointer would be
    // written as a number.
    int PublishSettings::*member;
};

using Member = std::variant<QString PublishSettings::*, bool PublishSettings::*,
                            int PublishSettings::*, QColor PublishSettings::*, StoredAsFlag>;

// A new setting needs just one row in the table below. The type of the member pointer decides how
// its text is written and read.
struct Element
{
    const char *name;
    Member member;
};

// The elements of "Publish" in the order they are written; the document's
// automatic stage size flag follows as the last one.
const Element publishElements[] = {
    {"ProjectName", &PublishSettings::ProjectName},
    {"bgSound", &PublishSettings::bgSound},
    {"defaultMovie", &PublishSettings::defaultMovie},
    {"DoubleClickFullScreen", &PublishSettings::DoubleClickFullScreen},
    {"isAddSceneNameToMenu", &PublishSettings::isAddSceneNameToMenu},
    {"IsBGSoundLoop", &PublishSettings::IsBGSoundLoop},
    {"isInitMoviePlaying", &PublishSettings::isInitMoviePlaying},
    {"isInitFullScreen", &PublishSettings::isInitFullScreen},
    {"IsLoadFirstScene", &PublishSettings::IsLoadFirstScene},
    {"isMainWindowFullScreen", &PublishSettings::isMainWindowFullScreen},
    {"isWholeMapShow", &PublishSettings::isWholeMapShow},
    {"flashFormat", &PublishSettings::flashFormat},
    {"html5Format", &PublishSettings::html5Format},
    {"isSliceDisplay", &PublishSettings::isSliceDisplay},
    {"isPrePanoSize", &PublishSettings::isPrePanoSize},
    {"PrePanoSizeRatio", &PublishSettings::PrePanoSizeRatio},
    {"SliceBlur", &PublishSettings::SliceBlur},
    {"SliceGray", &PublishSettings::SliceGray},
    {"isShowFullMap", &PublishSettings::isShowFullMap},
    {"autoOpenFolder", &PublishSettings::autoOpenFolder},
    {"Anchor", &PublishSettings::Anchor},
    {"bgColor", &PublishSettings::bgColor},
    {"barColor", &PublishSettings::barColor},
    {"progressbarColor", &PublishSettings::progressbarColor},
    {"ShowProgressText", StoredAsFlag{&PublishSettings::ShowProgressText}},
    {"Width", &PublishSettings::Width},
    {"Height", &PublishSettings::Height},
    {"PosX", &PublishSettings::PosX},
    {"PosY", &PublishSettings::PosY},
};

// Kept out of the table because its value lies outside PublishSettings and no member pointer could
// reach it.
const char autoStageElement[] = "autoStageWH";

QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString elementText(const PublishSettings &settings, const Member &member)
{
    // The project name comes from a file name and the sound from a picked
    // path: either may hold characters that XML cannot carry, and the writer
    // would fail on them at every save.
    if (auto text = std::get_if<QString PublishSettings::*>(&member))
        return xmlSafeText(settings.**text);
    if (auto flag = std::get_if<bool PublishSettings::*>(&member))
        return flagText(settings.**flag);
    if (auto integer = std::get_if<int PublishSettings::*>(&member))
        return QString::number(settings.**integer);
    if (auto colour = std::get_if<QColor PublishSettings::*>(&member))
        return colorToText(settings.**colour);
    // A value of 5 is written as "1" and so comes back as 1 after the next load. std::get throws
    // if the variant holds another type, so a type added to Member needs its own branch above.
    return flagText(settings.*std::get<StoredAsFlag>(member).member != 0);
}

// Text that is not a number reads as 0, so as false for a flag.
void setElement(PublishSettings &settings, const Member &member, const QString &text)
{
    // The branches must match those in elementText, type for type, or a field would not survive
    // being saved and loaded.
    if (auto field = std::get_if<QString PublishSettings::*>(&member))
        settings.**field = text;
    else if (auto flag = std::get_if<bool PublishSettings::*>(&member))
        settings.**flag = text.toInt() != 0;
    else if (auto integer = std::get_if<int PublishSettings::*>(&member))
        settings.**integer = text.toInt();
    else if (auto colour = std::get_if<QColor PublishSettings::*>(&member))
        settings.**colour = colorFromText(text);
    else
        settings.*std::get<StoredAsFlag>(member).member = text.toInt();
}

// Names must match in case as well. Null means that the table does not know the element, which is
// also the answer for the automatic stage size flag.
const Element *findElement(QStringView name)
{
    for (const Element &element : publishElements) {
        if (name == QLatin1String(element.name))
            return &element;
    }
    return nullptr;
}

} // namespace

// Until nameAfterProjectFile is called, the output path is the preferred Output folder itself,
// with no sub-folder for the project.
PublishSettings::PublishSettings()
    : outputPath(UserPreferences::instance()->Output)
{
}

PublishSettings::~PublishSettings() = default;

void PublishSettings::nameAfterProjectFile(const QString &projectFilePath)
{
    // Everything before the last dot is kept: "tour.v2.lx" gives "tour.v2". ProjectName holds it
    // unchanged, and only the folder name made from it below is sanitized.
    ProjectName = QFileInfo(projectFilePath).completeBaseName();
    // The publishers empty this folder: a file named "...lx" must not make
    // it the Output folder's parent.
    outputPath = UserPreferences::instance()->Output + QDir::separator() + sanitizedFileName(ProjectName);
}

QString PublishSettings::filePath()
{
    return QDir(configurationFolder()).filePath(QStringLiteral("LxPREF.conf"));
}

bool PublishSettings::load(bool &autoStageWH, const QString &path)
{
    QFile file(path);
    // A file that does not exist counts as loaded, and the settings and the flag keep their
    // values. One that is there but cannot be opened is a failure.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return !file.exists();

    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement())
        return false;
    if (reader.name() != QLatin1String("Skyloom")
        || reader.attributes().value(QLatin1String("Version")) != QLatin1String("1.0")) {
        reader.raiseError(QStringLiteral("The file is not a Skyloom version 1.0 file."));
        return false;
    }
    // Each round must use up its whole element, by reading or skipping it. Otherwise the next call
    // would step into the children of an unknown element instead of going on to its neighbour.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Publish"))
            readPublishElement(reader, autoStageWH);
        else
            reader.skipCurrentElement();
    }
    // Broken XML is noticed only when the reader gets to it, so the fields read before that point
    // have already been changed when this returns false.
    return !reader.hasError();
}

// Expects the reader on the start of "Publish" and, if the XML is sound, leaves it on the end.
// Elements may come in any order; a missing one leaves its field alone, and of two with the same
// name the later wins.
void PublishSettings::readPublishElement(QXmlStreamReader &reader, bool &autoStageWH)
{
    while (reader.readNextStartElement()) {
        // Both look-ups are made before the text is read, because readElementText moves the reader
        // on and its name then no longer belongs to this start element.
        const Element *element = findElement(reader.name());
        const bool autoStage = reader.name() == QLatin1String(autoStageElement);
        if (!element && !autoStage) {
            reader.skipCurrentElement();
            continue;
        }
        // Elements nested inside a value are passed over; by default the reader would treat them
        // as an error and the rest of the settings would be lost.
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        // An element cut short by broken XML keeps the field's value.
        if (reader.hasError())
            return;
        if (element)
            setElement(*this, element->member, text);
        else
            autoStageWH = text.toInt() != 0;
    }
}

// The caller must have opened the surrounding element, as fileContent does. Every element is
// written, whatever its value.
void PublishSettings::writePublishElement(QXmlStreamWriter &writer, bool autoStageWH) const
{
    writer.writeStartElement(QStringLiteral("Publish"));
    for (const Element &element : publishElements)
        writer.writeTextElement(QLatin1String(element.name), elementText(*this, element.member));
    writer.writeTextElement(QLatin1String(autoStageElement), flagText(autoStageWH));
    writer.writeEndElement();
}

QByteArray PublishSettings::fileContent(bool autoStageWH) const
{
    QByteArray content;
    QXmlStreamWriter writer(&content);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Skyloom"));
    writer.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    writePublishElement(writer, autoStageWH);
    writer.writeEndElement();
    writer.writeEndDocument();
    // A finished document always holds some bytes, so empty content can stand for failure, and
    // save relies on that.
    return writer.hasError() ? QByteArray() : content;
}

bool PublishSettings::save(bool autoStageWH, const QString &path, QString *errorText) const
{
    QString reason;
    const QByteArray content = fileContent(autoStageWH);
    // The test for empty content is needed: writing nothing returns 0, which equals the size 0 and
    // would pass as success. Comparing the sizes also catches a write that took only some of the
    // bytes.
    const bool written = writeFileAtomically(
        path, [&content](QIODevice &device) { return !content.isEmpty() && device.write(content) == content.size(); },
        &reason);
    // The reason is kept in a local string, so it can be logged even when the caller gave no
    // errorText.
    if (!written) {
        qDebug() << reason;
        if (errorText)
            *errorText = reason;
    }
    return written;
}
