// Reading back what the HTML5 publisher writes, through jsoncpp's reader.
#pragma once

#include <json/reader.h>
#include <json/value.h>

#include <QString>

#include <memory>
#include <string>

namespace TestSupport {

// A string member's text.
inline QString fromJson(const Json::Value &value)
{
    return QString::fromStdString(value.asString());
}

// A JSON text; problem, when given, gets the reader's complaint.
inline Json::Value parsedJson(const std::string &text, QString *problem = nullptr)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors) && problem)
        *problem = QString::fromStdString(errors);
    return value;
}

// The value of a configuration text, its "var Lxconfig=" taken off.
inline Json::Value parsedConfig(const std::string &text, QString *problem = nullptr)
{
    const std::string prefix = "var Lxconfig=";
    if (text.compare(0, prefix.size(), prefix) != 0) {
        if (problem)
            *problem = QStringLiteral("no prefix");
        return Json::Value();
    }
    return parsedJson(text.substr(prefix.size()), problem);
}

} // namespace TestSupport
