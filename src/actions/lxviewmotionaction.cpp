/*
 * Implements single-step viewer motions from a Motion table supplied by the derived class. The
 * target, 0 for the scene and 1 for the map, selects which half of the table gives the kind code,
 * element and description.
 */
#include "actions/lxviewmotionaction.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Keeps the address of the table, so it must outlive the action and its copies, which share it.
LxViewMotionAction::LxViewMotionAction(const Motion &motion, int target)
    : motion(&motion)
{
    // Runs first because the description depends on the cleaned-up target.
    setTarget(target);
    description = QString::fromLatin1(this->target == 0 ? motion.sceneDescription
                                                        : motion.mapDescription);
}

LxViewMotionAction::LxViewMotionAction(const LxViewMotionAction &other) = default;

void LxViewMotionAction::setTarget(int newTarget)
{
    target = newTarget == 1 ? 1 : 0;
    type = target == 0 ? motion->sceneCode : motion->mapCode;
}

void LxViewMotionAction::readXml(QXmlStreamReader *reader)
{
    // Only the element name decides: any name but the scene element's selects the map, and the
    // written Type attribute is not read.
    setTarget(reader->name() == QLatin1String(motion->sceneElement) ? 0 : 1);
}

void LxViewMotionAction::writeXml(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QString::fromLatin1(target == 0 ? motion->sceneElement
                                                              : motion->mapElement));
    writer->writeAttribute(QStringLiteral("Type"), QString::number(target));
    writer->writeEndElement();
}

QString LxViewMotionAction::callString()
{
    // The step of 10 belongs to the call, not to the action.
    const QString verb = QString::fromLatin1(motion->verb);
    return target == 0 ? verb + QLatin1String("(10)") : verb + QLatin1String("(10,MapViewer)");
}
