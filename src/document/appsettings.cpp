#include "document/appsettings.h"

#include "document/atomicwrite.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QStringEncoder>

namespace {

// The text after "=" on the line of the key in the ini file, as it stands
// there; empty when the file has no such line. Later lines win, as they do
// for the store.
QString rawIniValue(const QString &fileName, const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QStringLiteral("General") : path.left(slash);
    const QString key = path.mid(slash + 1);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString current;
    QString value;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && current == section && line.left(equals).trimmed() == key)
            value = line.mid(equals + 1).trimmed();
    }
    return value;
}

} // namespace

QString configurationFolder()
{
    const QString overridden = qEnvironmentVariable("SKYLOOM_CONFIG_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);

    const QString applicationFolder = QCoreApplication::applicationDirPath();
    if (!applicationFolder.isEmpty() && QFileInfo(applicationFolder).isWritable())
        return applicationFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

namespace {

// The store's file is written by syncAppSettings() alone. The store's own
// write, which it starts by itself after every change, replaces the file even
// when the last piece of it never reached the disk (a full disk leaves it
// empty) and reports success.
class StoreWritesHeldBack : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::UpdateRequest; }
};

// The ini form in which the store writes its file, so that the file reads
// back into the same values and looks as it always has: one section for the
// part of the keys before their first slash ("General" for keys without
// one), sections and keys in order, keys and values escaped as the store
// escapes them.

bool isHexDigit(char16_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

QByteArray hexEscape(char16_t ch)
{
    return QByteArrayLiteral("\\x") + QByteArray::number(ch, 16);
}

void appendKey(const QString &key, QByteArray &out)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    for (const QChar qch : key) {
        char16_t ch = qch.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hexDigits[ch / 16];
            out += hexDigits[ch % 16];
        } else {
            out += "%U";
            QByteArray code;
            for (int digit = 0; digit < 4; ++digit) {
                code.prepend(hexDigits[ch % 16]);
                ch >>= 4;
            }
            out += code;
        }
    }
}

void appendText(const QString &text, QByteArray &out)
{
    // Byte arrays and streamed values keep one byte to a character.
    const bool bytes = text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("))
                       || text.startsWith(QLatin1String("@DateTime("));
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextHexDigit = false;
    for (const QChar qch : text) {
        const char16_t ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A digit right after an escape would be read as part of it.
        if (escapeNextHexDigit && isHexDigit(ch)) {
            out += hexEscape(ch);
            continue;
        }
        escapeNextHexDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextHexDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && bytes)) {
                out += hexEscape(ch);
                escapeNextHexDigit = true;
            } else if (bytes) {
                out += char(ch);
            } else {
                out += QByteArray(toUtf8(QStringView(&qch, 1)));
            }
        }
    }
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray:
        return QLatin1String("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + QLatin1Char(')');
    case QMetaType::QKeySequence:
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        const QString text = value.toString();
        if (text.contains(QChar::Null))
            return QLatin1String("@String(") + text + QLatin1Char(')');
        return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    }
    case QMetaType::QRect: {
        const QRect rect = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", rect.x(), rect.y(), rect.width(), rect.height());
    }
    case QMetaType::QSize: {
        const QSize size = value.toSize();
        return QString::asprintf("@Size(%d %d)", size.width(), size.height());
    }
    case QMetaType::QPoint: {
        const QPoint point = value.toPoint();
        return QString::asprintf("@Point(%d %d)", point.x(), point.y());
    }
    default: {
        const bool dateTime = value.typeId() == QMetaType::QDateTime;
        QByteArray streamed;
        QDataStream stream(&streamed, QIODevice::WriteOnly);
        stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stream << value;
        return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QString::fromLatin1(streamed)
               + QLatin1Char(')');
    }
    }
}

void appendValue(const QVariant &value, QByteArray &out)
{
    // A list of one is written as its one value, as the store does.
    const bool list = value.typeId() == QMetaType::QStringList
                      || (value.typeId() == QMetaType::QVariantList && value.toList().size() != 1);
    if (!list) {
        appendText(valueText(value), out);
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty())
        out += "@Invalid()";
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendText(valueText(items.at(i)), out);
    }
}

// The whole store as its file holds it; the store must have no group open.
QByteArray storeText(const QSettings &settings)
{
    QMap<QString, QMap<QString, QVariant>> sections;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        sections[slash < 0 ? QString() : key.left(slash)].insert(key.mid(slash + 1), settings.value(key));
    }
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        QByteArray name;
        appendKey(section.key(), name);
        if (section != sections.cbegin())
            text += '\n';
        if (name.isEmpty())
            text += "[General]";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            text += "[%General]";
        else
            text += '[' + name + ']';
        text += '\n';
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry) {
            appendKey(entry.key(), text);
            text += '=';
            appendValue(entry.value(), text);
            text += '\n';
        }
    }
    return text;
}

} // namespace

QSettings *appSettings()
{
    static QSettings *settings = [] {
        auto *store = new QSettings(QDir(configurationFolder()).filePath(QStringLiteral("Skyloom.ini")),
                                    QSettings::IniFormat);
        store->installEventFilter(new StoreWritesHeldBack);
        return store;
    }();
    return settings;
}

bool syncAppSettings(QString *errorText)
{
    const QSettings *settings = appSettings();
    const QByteArray text = storeText(*settings);
    // Nothing changed: the file, or its absence, stays as it is.
    QFile current(settings->fileName());
    if (current.open(QIODevice::ReadOnly) ? current.readAll() == text : text.isEmpty())
        return true;
    current.close();
    return writeFileAtomically(settings->fileName(), text, errorText);
}

namespace {

QString storedText(const QSettings &settings, const QString &key, const QString &fallback)
{
    const QVariant value = settings.value(key, fallback);
    if (value.typeId() != QMetaType::QStringList)
        return value.toString();
    // The store splits unquoted text at its commas and drops the spaces
    // around them. Plain text is taken from the file as typed; text with
    // quotes or escapes in it is put together again from the parts.
    const QString path = settings.group().isEmpty() ? key : settings.group() + QLatin1Char('/') + key;
    const QString raw = rawIniValue(settings.fileName(), path);
    if (!raw.isEmpty() && !raw.contains(QLatin1Char('"')) && !raw.contains(QLatin1Char('\\')))
        return raw;
    return value.toStringList().join(QStringLiteral(", "));
}

// A hex escape typed into the file can stand for half of a character pair,
// which the store cannot write back: it writes such a half as '?'. The text
// is read here as it will be written.
QString writableText(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.isSurrogate())
            return QString::fromUtf8(text.toUtf8());
    }
    return text;
}

} // namespace

QString settingsText(const QSettings &settings, const QString &key, const QString &fallback)
{
    return writableText(storedText(settings, key, fallback));
}
