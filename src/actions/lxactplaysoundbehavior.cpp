/*
 * Stores a sound file's path as one attribute and turns it into a playSound call that uses only
 * the file name.
 */
#include "actions/lxactplaysoundbehavior.h"

#include "actions/storedpath.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

LxActPlaySoundBehavior::LxActPlaySoundBehavior()
{
    type = KindPlaySound;
    description = QStringLiteral("Play Sound in the path ");
}

LxAction *LxActPlaySoundBehavior::clone() const
{
    return new LxActPlaySoundBehavior(*this);
}

void LxActPlaySoundBehavior::readXml(QXmlStreamReader *reader)
{
    path = storedRelativePath(textAttribute(reader, QStringLiteral("Path")));
}

void LxActPlaySoundBehavior::writeXml(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("PlaySound"));
    // Converted here as well as on reading, so a path changed in between through projectFile gets
    // the same treatment.
    writer->writeAttribute(QStringLiteral("Path"), storedRelativePath(path));
    writer->writeEndElement();
}

QString LxActPlaySoundBehavior::callString()
{
    return callStringFor(QFileInfo(path).fileName());
}

QString LxActPlaySoundBehavior::callStringFor(const QString &copyName)
{
    // A copy named bell.mp3 becomes /resources/bell.mp3, whatever folder the original path had.
    const QString published = QLatin1String("/resources/") + copyName;
    return QStringLiteral("playSound(%1)").arg(nameArgument(published));
}
