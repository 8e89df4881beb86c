#include "actions/jsstringliteral.h"

#include <QJsonArray>
#include <QJsonDocument>

QString jsStringLiteral(const QString &text)
{
    // A one-element array is the smallest JSON document that holds a string;
    // its brackets are the first and last byte of the compact form.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    literal.replace(QChar(0x2028), QLatin1String("\\u2028"));
    literal.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return literal;
}
