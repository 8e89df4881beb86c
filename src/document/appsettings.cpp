#include "document/appsettings.h"

#include "document/atomicwrite.h"
#include "document/regularfile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryFile>

namespace {

// The lines of ini text as the store takes them: a line ends at a line break
// or at a ';' outside quotes, after which the rest of the line is a comment;
// a break inside quotes or after a backslash goes on with the line.
QList<QByteArray> iniLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    QByteArray line;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text.at(i);
        if (ch == '\\' && i + 1 < text.size()) {
            line += ch;
            line += text.at(++i);
            continue;
        }
        if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (ch == '\n' || ch == '\r' || ch == ';')) {
            if (ch == ';') {
                while (i + 1 < text.size() && text.at(i + 1) != '\n' && text.at(i + 1) != '\r')
                    ++i;
            }
            lines.append(line);
            line.clear();
            continue;
        }
        line += ch;
    }
    lines.append(line);
    return lines;
}

// The text after "=" on each key's line of the ini text, as it stands there,
// by "<section as written>/<key as written>" ("General" for keys before any
// section); later lines win, as they do for the store.
QHash<QString, QByteArray> rawIniValues(const QByteArray &text)
{
    QHash<QString, QByteArray> values;
    QByteArray section = "General";
    for (const QByteArray &raw : iniLines(text)) {
        const QByteArray line = raw.trimmed();
        // A section's name goes up to its first ']', or to the line's end.
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            section = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
            if (section.compare("general", Qt::CaseInsensitive) == 0)
                section = "General";
            continue;
        }
        bool inQuotes = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char ch = line.at(i);
            if (ch == '\\') {
                ++i;
            } else if (ch == '"') {
                inQuotes = !inQuotes;
            } else if (ch == '=' && !inQuotes) {
                if (i > 0) {
                    values.insert(QString::fromUtf8(section + '/' + line.left(i).trimmed()),
                                  line.mid(i + 1).trimmed());
                }
                break;
            }
        }
    }
    return values;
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

// The name of a key's section as the file writes it between brackets.
QByteArray sectionName(const QString &section)
{
    QByteArray name;
    appendKey(section, name);
    if (name.isEmpty())
        return "General";
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return "%General";
    return name;
}

// A key of the store as rawIniValues() finds it in the file.
QString writtenPath(const QString &key)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    QByteArray path = sectionName(slash < 0 ? QString() : key.left(slash)) + '/';
    appendKey(key.mid(slash + 1), path);
    return QString::fromUtf8(path);
}

// The whole store as its file holds it; the store must have no group open.
QByteArray storeText(const QSettings &settings)
{
    QMap<QString, QMap<QString, QString>> sections;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        sections[slash < 0 ? QString() : key.left(slash)].insert(key.mid(slash + 1), key);
    }
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (section != sections.cbegin())
            text += '\n';
        text += '[' + sectionName(section.key()) + "]\n";
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry) {
            appendKey(entry.key(), text);
            text += '=';
            appendValue(settings.value(entry.value()), text);
            text += '\n';
        }
    }
    return text;
}

// Each key's value as the file writes it, so that values of other types
// that read back as text compare equal.
using WrittenValues = QMap<QString, QByteArray>;

QByteArray writtenValue(const QVariant &value)
{
    QByteArray text;
    appendValue(value, text);
    return text;
}

WrittenValues writtenValues(const QSettings &settings)
{
    WrittenValues values;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys)
        values.insert(key, writtenValue(settings.value(key)));
    return values;
}

// What the file held when this process last read or wrote it: a key whose
// value in the store differs from it was changed by this process.
WrittenValues &valuesLastRead()
{
    static WrittenValues values;
    return values;
}

// The store file's text as it is now; empty for no file. False when the
// file cannot be read.
bool readStoreFile(const QString &fileName, QByteArray *text)
{
    text->clear();
    QFile file;
    const RegularFileOpening opened = openRegularFile(fileName, file);
    if (opened != RegularFileOpening::Opened)
        return opened == RegularFileOpening::Missing;
    *text = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The values of ini text as the store reads them, apart from the store,
// which would lay its own changes over what it reads; false when they could
// not be read.
bool parseIniText(const QByteArray &text, QMap<QString, QVariant> *values)
{
    values->clear();
    if (text.isEmpty())
        return true;
    // The store's own reader takes the text, from a copy of its own.
    QTemporaryFile copy(QDir::temp().filePath(QStringLiteral("skyloom-settings-XXXXXX.ini")));
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        return false;
    const QSettings read(copy.fileName(), QSettings::IniFormat);
    const QStringList keys = read.allKeys();
    for (const QString &key : keys)
        values->insert(key, read.value(key));
    return true;
}

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList;
}

// The texts that the lists among the values, read from the ini text, stand
// for. The program writes no lists: a list is text typed by hand with a comma
// in it, which the store splits at its commas, dropping the spaces around
// them. Where the file has it plain (no quotes, no escapes) and it reads as
// that list, the text is the one typed; otherwise the parts are put together
// again.
QMap<QString, QString> listTexts(const QByteArray &fileText, const QMap<QString, QVariant> &lists)
{
    const QHash<QString, QByteArray> raw = rawIniValues(fileText);
    // Each plain text, read by the store on a line of its own, must give the
    // list the store read: a line found otherwise than the store found it
    // (a section spelt two ways) does not.
    QByteArray candidates = "[General]\n";
    QStringList candidateKeys;
    for (auto entry = lists.cbegin(); entry != lists.cend(); ++entry) {
        const QByteArray typed = raw.value(writtenPath(entry.key()));
        if (typed.isEmpty() || typed.contains('"') || typed.contains('\\'))
            continue;
        candidates += 'k' + QByteArray::number(candidateKeys.size()) + '=' + typed + '\n';
        candidateKeys.append(entry.key());
    }
    QMap<QString, QVariant> candidateValues;
    if (!candidateKeys.isEmpty())
        parseIniText(candidates, &candidateValues);

    QMap<QString, QString> texts;
    for (auto entry = lists.cbegin(); entry != lists.cend(); ++entry) {
        const qsizetype candidate = candidateKeys.indexOf(entry.key());
        if (candidate >= 0
            && candidateValues.value(QLatin1Char('k') + QString::number(candidate)) == entry.value()) {
            texts.insert(entry.key(), QString::fromUtf8(raw.value(writtenPath(entry.key()))));
            continue;
        }
        QStringList parts;
        const QVariantList items = entry.value().toList();
        for (const QVariant &item : items)
            parts.append(item.toString());
        texts.insert(entry.key(), parts.join(QStringLiteral(", ")));
    }
    return texts;
}

// The values of the store's file text as the program reads them: the store
// holds a list typed by hand as its text, so that what the program reads of
// it is what the store writes and reads back.
bool readIniText(const QByteArray &text, QMap<QString, QVariant> *values)
{
    if (!parseIniText(text, values))
        return false;
    QMap<QString, QVariant> lists;
    for (auto entry = values->cbegin(); entry != values->cend(); ++entry) {
        if (isList(entry.value()))
            lists.insert(entry.key(), entry.value());
    }
    if (lists.isEmpty())
        return true;
    const QMap<QString, QString> texts = listTexts(text, lists);
    for (auto entry = texts.cbegin(); entry != texts.cend(); ++entry)
        values->insert(entry.key(), entry.value());
    return true;
}

WrittenValues writtenValues(const QMap<QString, QVariant> &values)
{
    WrittenValues written;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        written.insert(entry.key(), writtenValue(entry.value()));
    return written;
}

// Sets the store to the values, whole: removing a key would take the keys
// below it along.
void setStoreValues(QSettings &settings, const QMap<QString, QVariant> &values)
{
    settings.clear();
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        settings.setValue(entry.key(), entry.value());
}

// Takes into the store what the file's text holds for every key this process
// has not changed since it last read or wrote the file.
void takeFileIntoStore(QSettings &settings, const QByteArray &fileText)
{
    QMap<QString, QVariant> now;
    if (!readIniText(fileText, &now))
        return;
    WrittenValues &lastRead = valuesLastRead();
    const WrittenValues own = writtenValues(settings);
    // A key keeps this process's value where the process changed it, and
    // takes the file's otherwise (a value typed in meanwhile, another
    // instance's, a key removed).
    QMap<QString, QVariant> merged = now;
    QStringList keys = own.keys() + lastRead.keys();
    keys.removeDuplicates();
    for (const QString &key : std::as_const(keys)) {
        const auto ownValue = own.constFind(key);
        const auto readValue = lastRead.constFind(key);
        const bool changedHere = (ownValue == own.cend()) != (readValue == lastRead.cend())
                                 || (ownValue != own.cend() && *ownValue != *readValue);
        if (!changedHere)
            continue;
        if (ownValue == own.cend())
            merged.remove(key);
        else
            merged.insert(key, settings.value(key));
    }
    lastRead = writtenValues(now);
    if (writtenValues(merged) != own)
        setStoreValues(settings, merged);
}

} // namespace

QSettings *appSettings()
{
    static QSettings *settings = [] {
        auto *store = new QSettings(QDir(configurationFolder()).filePath(QStringLiteral("Skyloom.ini")),
                                    QSettings::IniFormat);
        store->installEventFilter(new StoreWritesHeldBack);
        // The file as the program reads it, lists typed by hand as their text.
        QByteArray fileText;
        QMap<QString, QVariant> values;
        if (readStoreFile(store->fileName(), &fileText) && readIniText(fileText, &values)
            && writtenValues(values) != writtenValues(*store))
            setStoreValues(*store, values);
        valuesLastRead() = writtenValues(*store);
        return store;
    }();
    return settings;
}

void refreshAppSettings()
{
    QSettings *settings = appSettings();
    QByteArray fileText;
    if (readStoreFile(settings->fileName(), &fileText))
        takeFileIntoStore(*settings, fileText);
}

bool syncAppSettings(QString *errorText)
{
    QSettings *settings = appSettings();
    // Another instance closing at the same moment waits for this one's write
    // (and this one for its), as the store's own writer would; a lock that
    // cannot be had holds nothing up.
    QLockFile lock(settings->fileName() + QStringLiteral(".lock"));
    lock.tryLock(2000);
    QByteArray fileText;
    if (readStoreFile(settings->fileName(), &fileText))
        takeFileIntoStore(*settings, fileText);
    // Nothing changed here: the file, or its absence, stays as it is.
    const WrittenValues own = writtenValues(*settings);
    if (own == valuesLastRead())
        return true;
    // Every key in the store's own form, which reads back as the program
    // reads it now; a key not changed here has the value the file has.
    if (!writeFileAtomically(settings->fileName(), storeText(*settings), errorText))
        return false;
    valuesLastRead() = own;
    return true;
}

namespace {

QString storedText(const QSettings &settings, const QString &key, const QString &fallback)
{
    // The program's own store holds a list typed by hand as its text already;
    // another store on such a file does not.
    const QVariant value = settings.value(key, fallback);
    if (!isList(value))
        return value.toString();
    const QString path = settings.group().isEmpty() ? key : settings.group() + QLatin1Char('/') + key;
    QByteArray fileText;
    readStoreFile(settings.fileName(), &fileText);
    return listTexts(fileText, {{path, value}}).value(path);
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
