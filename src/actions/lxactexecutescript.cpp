/*
 * Keeps one script text, loads and saves it as an attribute of its element, and wraps it in the
 * viewer call.
 */
#include "actions/lxactexecutescript.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

LxActExecuteScript::LxActExecuteScript()
{
    type = KindExecuteScript;
    description = QCoreApplication::translate("QObject", "To execute JavaScript");
}

LxAction *LxActExecuteScript::clone() const
{
    return new LxActExecuteScript(*this);
}

void LxActExecuteScript::readXml(QXmlStreamReader *reader)
{
    script = textAttribute(reader, QStringLiteral("Script"));
}

void LxActExecuteScript::writeXml(QXmlStreamWriter *writer) const
{
    // LxActionFactory looks the kind up by this element name, so a different name here would leave
    // saved actions unread.
    writer->writeStartElement(QStringLiteral("ExecuteScriptAction"));
    writer->writeAttribute(QStringLiteral("Script"), script);
    writer->writeEndElement();
}

QString LxActExecuteScript::callString()
{
    return QLatin1String("ExecuteScript(") + script + QLatin1Char(')');
}
