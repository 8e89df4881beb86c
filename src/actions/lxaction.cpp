/*
 * Holds what the action kinds share: display names looked up by kind code, the rules for putting
 * numbers and names into call texts, and attribute readers that turn bad input into 0 or an empty
 * text. The helpers are static and keep no state; a kind's readXml takes its values through the
 * attribute readers.
 */
#include "actions/lxaction.h"

#include "actions/jsstringliteral.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {

// Indexed directly by kind code, so the order must follow LxAction::Kind from 0 to 30; a kind
// inserted in the middle without its name here would shift the later names. The macro only marks
// the texts for translation, and typeName translates them at lookup.
const char *const kindNames[] = {
    QT_TRANSLATE_NOOP("QObject", "Link to panorama"),
    QT_TRANSLATE_NOOP("QObject", "Link to map"),
    QT_TRANSLATE_NOOP("QObject", "Link to tour"),
    QT_TRANSLATE_NOOP("QObject", "mute/play sound"),
    QT_TRANSLATE_NOOP("QObject", "Play Sound"),
    QT_TRANSLATE_NOOP("QObject", "Show/Hide Map Viewer"),
    QT_TRANSLATE_NOOP("QObject", "Show/Hide GoogleMap Viewer"),
    QT_TRANSLATE_NOOP("QObject", "ExecuteScript"),
    QT_TRANSLATE_NOOP("QObject", "popup Window"),
    QT_TRANSLATE_NOOP("QObject", "show popup Window"),
    QT_TRANSLATE_NOOP("QObject", "hide popup Window"),
    QT_TRANSLATE_NOOP("QObject", "show and hide popup Window"),
    QT_TRANSLATE_NOOP("QObject", "Left Scene"),
    QT_TRANSLATE_NOOP("QObject", "Right Scene"),
    QT_TRANSLATE_NOOP("QObject", "Up Scene"),
    QT_TRANSLATE_NOOP("QObject", "Down Scene"),
    QT_TRANSLATE_NOOP("QObject", "ZoomIn Scene"),
    QT_TRANSLATE_NOOP("QObject", "Zoom Out Scene"),
    QT_TRANSLATE_NOOP("QObject", "Full Screen"),
    QT_TRANSLATE_NOOP("QObject", "Play/pause Movie"),
    QT_TRANSLATE_NOOP("QObject", "Next Scene"),
    QT_TRANSLATE_NOOP("QObject", "Previous Scene"),
    QT_TRANSLATE_NOOP("QObject", "Reset Scene"),
    QT_TRANSLATE_NOOP("QObject", "Stop Scene"),
    QT_TRANSLATE_NOOP("QObject", "Show/Hide Hotspot"),
    QT_TRANSLATE_NOOP("QObject", "Left Map"),
    QT_TRANSLATE_NOOP("QObject", "Right Map"),
    QT_TRANSLATE_NOOP("QObject", "Up Map"),
    QT_TRANSLATE_NOOP("QObject", "Down Map"),
    QT_TRANSLATE_NOOP("QObject", "Zoom In Map"),
    QT_TRANSLATE_NOOP("QObject", "Zoom Out Map"),
};

// Characters that separate or quote arguments and calls, or break a line.
bool hasCallTextMeaning(QChar c)
{
    switch (c.unicode()) {
    case '"': case '\'': case '\\': case ',': case '(': case ')': case ';':
    // The line and paragraph separators are not in the control category tested below, so they are
    // listed by value.
    case 0x2028: case 0x2029:
        return true;
    default:
        return c.category() == QChar::Other_Control;
    }
}

} // namespace

LxAction::LxAction() = default;

LxAction::LxAction(const LxAction &other) = default;

LxAction::~LxAction() = default;

void LxAction::setType(int code)
{
    type = code;
}

QString LxAction::typeName(const LxAction &action)
{
    return typeName(action.type);
}

QString LxAction::typeName(int code)
{
    // KindNone is 31, one past the last name, so an action whose type was never set gets an empty
    // name instead of a read beyond the table.
    if (code < KindLinkPano || code > KindZoomOutMap)
        return QString();
    return QCoreApplication::translate("QObject", kindNames[code]);
}

QString LxAction::numberText(double value)
{
    // Adding zero turns a negative zero into a positive one.
    return QString::number(value + 0.0, 'g', 6);
}

QString LxAction::nameArgument(const QString &name)
{
    if (std::none_of(name.cbegin(), name.cend(), hasCallTextMeaning))
        return name;
    return jsStringLiteral(name).replace(QLatin1Char(';'), QLatin1String("\\u003b"));
}

QString LxAction::textAttribute(const QXmlStreamReader *reader, const QString &name)
{
    return reader->attributes().value(name).toString();
}

int LxAction::intAttribute(const QXmlStreamReader *reader, const QString &name)
{
    // A number outside the range of int, such as 3000000000, also gives 0.
    return reader->attributes().value(name).toInt();
}

float LxAction::floatAttribute(const QXmlStreamReader *reader, const QString &name)
{
    // A number beyond a float's range, an infinity or "nan" would be written
    // back as "inf" or "nan", which the published tours cannot read.
    bool ok = false;
    const float value = reader->attributes().value(name).toFloat(&ok);
    // The flag covers missing and malformed text; the finite test catches "nan", which converts
    // without an error.
    return ok && qIsFinite(value) ? value : 0.0f;
}
