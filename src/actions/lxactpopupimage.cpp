/*
 * Keeps the window name, scale and image path of a pop-up image, while the call carries the window
 * name alone.
 */
#include "actions/lxactpopupimage.h"

#include "actions/storedpath.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Shared by the whole class and raised by each default construction: at 1, the next action is
// popWindow1 and the counter becomes 2.
int LxActPopupImage::nameCounter = 1;

LxActPopupImage::LxActPopupImage()
    : windowName(QLatin1String("popWindow") + QString::number(nameCounter++))
{
    type = KindPopImage;
    description = QStringLiteral("Pop a specified image");
}

LxAction *LxActPopupImage::clone() const
{
    // Copying bypasses the default constructor, so no number is used up.
    return new LxActPopupImage(*this);
}

void LxActPopupImage::readXml(QXmlStreamReader *reader)
{
    // Replaces the name generated by the constructor; the number that name took is not given back.
    windowName = textAttribute(reader, QStringLiteral("windowName"));
    scaleFactor = floatAttribute(reader, QStringLiteral("scalefactor"));
    imagePath = storedRelativePath(textAttribute(reader, QStringLiteral("ImagePath")));
}

void LxActPopupImage::writeXml(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("PopImage"));
    writer->writeAttribute(QStringLiteral("windowName"), windowName);
    writer->writeAttribute(QStringLiteral("scalefactor"), numberText(scaleFactor));
    writer->writeAttribute(QStringLiteral("ImagePath"), storedRelativePath(imagePath));
    writer->writeEndElement();
}

QString LxActPopupImage::callString()
{
    return QStringLiteral("popupWindow(%1)").arg(nameArgument(windowName));
}
