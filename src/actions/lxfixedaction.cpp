/*
 * Writes an empty element and returns a constant call, both from texts given by the derived class.
 */
#include "actions/lxfixedaction.h"

#include <QXmlStreamWriter>

// Element and call are kept as pointers, not copied, so they must outlive the action and its
// clones; string literals do.
LxFixedAction::LxFixedAction(int code, const char *description, const char *element,
                             const char *call)
    : element(element), call(call)
{
    type = code;
    this->description = QString::fromLatin1(description);
}

LxFixedAction::LxFixedAction(const LxFixedAction &other) = default;

void LxFixedAction::readXml(QXmlStreamReader *)
{
}

void LxFixedAction::writeXml(QXmlStreamWriter *writer) const
{
    writer->writeStartElement(QString::fromLatin1(element));
    writer->writeEndElement();
}

QString LxFixedAction::callString()
{
    return QString::fromLatin1(call);
}
