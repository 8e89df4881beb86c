// The value a script gives a global variable with an object or array
// literal ("var Lxconfig={...}"), read as a browser reads the script: a
// byte-order mark, comments, spaces, "let" or "const", single-quoted
// strings, unquoted keys, trailing commas, and statements before and after
// it are all JavaScript. Nothing of the script is run.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace ScriptLiteral {

enum class Reading {
    // The script sets no such variable to a literal this reader takes (an
    // expression, a call, a reference to another variable, a syntax error).
    NotRead,
    // The literal is the variable's value, and nothing else in the script
    // names the variable.
    Read,
    // The literal was read, but the script names the variable again (or
    // cannot be read past the literal): another statement may change it.
    ReadButNamedAgain,
};

// The literal the script, as UTF-8, first assigns to variable; undefined
// when reading is NotRead.
QJsonValue assignedValue(const QByteArray &script, const QString &variable, Reading *reading);

} // namespace ScriptLiteral
