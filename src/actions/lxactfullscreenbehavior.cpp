/*
 * Passes the kind and the fixed texts of the full-screen switch to LxFixedAction, and writes the
 * action's element itself.
 */
#include "actions/lxactfullscreenbehavior.h"

#include <QXmlStreamWriter>

LxActFullScreenBehavior::LxActFullScreenBehavior()
    : LxFixedAction(KindFullScreen, "To switch from full screen or the original size.",
                    "FullScreen", "fullScreen(sceneViewer)")
{
}

LxAction *LxActFullScreenBehavior::clone() const
{
    return new LxActFullScreenBehavior(*this);
}

// The element name is the key under which LxActionFactory finds this kind on loading.
void LxActFullScreenBehavior::writeXml(QXmlStreamWriter *writer) const
{
    // The element carries a constant Type that nothing reads back.
    writer->writeStartElement(QStringLiteral("FullScreen"));
    writer->writeAttribute(QStringLiteral("Type"), QStringLiteral("0"));
    writer->writeEndElement();
}
