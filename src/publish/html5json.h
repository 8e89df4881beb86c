// How the HTML5 configuration writes its values: every leaf is a string.
#pragma once

#include <json/value.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace Html5Json {

// Text from the project enters the value as UTF-8; the writer escapes
// everything beyond ASCII, so config.js is plain ASCII.
inline Json::Value jsonText(const QString &value)
{
    return Json::Value(value.toStdString());
}

inline Json::Value jsonInteger(int value)
{
    return jsonText(QString::number(value));
}

// Six significant digits, no decimal point for a whole number: 80, 12.5.
inline Json::Value jsonReal(double value)
{
    return jsonText(QString::number(value, 'g', 6));
}

inline QString joinedPath(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QDir::separator());
}

} // namespace Html5Json
