#include "actions/lxactswitchtopano.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

LxActSwitchToPano::LxActSwitchToPano()
{
    type = KindLinkPano;
    description = QStringLiteral("Link to a specified scene");
}

LxAction *LxActSwitchToPano::clone() const
{
    return new LxActSwitchToPano(*this);
}

void LxActSwitchToPano::readXml(QXmlStreamReader *reader)
{
    sceneName = textAttribute(reader, QStringLiteral("SceneName"));
    transformType = intAttribute(reader, QStringLiteral("TransformType"));
    // Read as signed, kept as its unsigned pattern; the time is written
    // unsigned, so a value past the signed range (a negative time saved
    // earlier) is taken as unsigned and reads back as it was written.
    const QStringView timeText = reader->attributes().value(QStringLiteral("TransitionTime"));
    bool isSigned = false;
    const int signedTime = timeText.toInt(&isSigned);
    transitionTime = isSigned ? quint32(signedTime) : timeText.toUInt();
    destYaw = floatAttribute(reader, QStringLiteral("DestYaw"));
    destPitch = floatAttribute(reader, QStringLiteral("DestPitch"));
    destFov = floatAttribute(reader, QStringLiteral("DestFov"));
    srcYaw = floatAttribute(reader, QStringLiteral("SrcYaw"));
    srcPitch = floatAttribute(reader, QStringLiteral("SrcPitch"));
    srcFov = floatAttribute(reader, QStringLiteral("SrcFov"));
}

void LxActSwitchToPano::writeXml(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("LinkPano"));
    writer->writeAttribute(QStringLiteral("SceneName"), sceneName);
    writer->writeAttribute(QStringLiteral("TransformType"), QString::number(transformType));
    writer->writeAttribute(QStringLiteral("TransitionTime"), QString::number(transitionTime));
    writer->writeAttribute(QStringLiteral("DestYaw"), numberText(destYaw));
    writer->writeAttribute(QStringLiteral("DestPitch"), numberText(destPitch));
    writer->writeAttribute(QStringLiteral("DestFov"), numberText(destFov));
    writer->writeAttribute(QStringLiteral("SrcYaw"), numberText(srcYaw));
    writer->writeAttribute(QStringLiteral("SrcPitch"), numberText(srcPitch));
    // A source view narrower than 10 degrees is stored as the default 90.
    writer->writeAttribute(QStringLiteral("SrcFov"),
                           srcFov < 10 ? QStringLiteral("90") : numberText(srcFov));
    writer->writeEndElement();
}

QString LxActSwitchToPano::callString()
{
    QString effect;
    switch (transformType) {
    case Slide: effect = QStringLiteral("Slide"); break;
    case Walk: effect = QStringLiteral("Walk"); break;
    case WalkThrough: effect = QStringLiteral("WalkThrough"); break;
    default: effect = QStringLiteral("FadeInFadeOut"); break;
    }
    if (transformType == Walk) {
        srcYaw = yaw;
        srcPitch = pitch;
        srcFov = 90;
    }
    // One pass over the template: markers inside the scene name stay text.
    // Pitches are negated for the viewer.
    return QStringLiteral("switchToScene(%1,%2,%3,90,%4,%5,%6,%7,%8,%9,%10,%11)")
        .arg(nameArgument(sceneName), numberText(yaw), numberText(-pitch), effect,
             QString::number(transitionTime), numberText(srcYaw), numberText(-srcPitch),
             numberText(srcFov), numberText(destYaw), numberText(-destPitch),
             numberText(destFov));
}
