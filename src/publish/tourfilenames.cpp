/*
 * Hands out file names by source path and numbers those that clash. nameOf and reserve both end in
 * take, which makes the name safe, numbers it until isTaken finds it free, and records it. m_names
 * answers repeated questions about a path, while m_taken, keyed by clashKey, tells which file
 * holds a name.
 */
#include "publish/tourfilenames.h"

#include "document/projectfolder.h"
#include "document/sanitizedfilename.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Sizes first, so that a large picture is read only when it may be equal.
bool holdSameContent(const QString &first, const QString &second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (!a.isFile() || !b.isFile() || a.size() != b.size())
        return false;
    // An empty sum proves nothing and counts as different content.
    const QString md5 = fileMd5(first);
    return !md5.isEmpty() && md5 == fileMd5(second);
}

} // namespace

TourFileNames::TourFileNames(const QString &folder, ClashForm clashForm)
    : m_folder(folder)
    , m_clashForm(clashForm)
{
}

QString TourFileNames::nameOf(const QString &path, int reservedBytes)
{
    return nameAs(path, QFileInfo(QDir::cleanPath(path)).fileName(), reservedBytes);
}

QString TourFileNames::nameAs(const QString &path, const QString &wanted, int reservedBytes)
{
    if (path.isEmpty())
        return QString();
    const QString key = QDir::cleanPath(path);
    // A path already named keeps that name, whatever wanted says now.
    const auto known = m_names.constFind(key);
    if (known != m_names.cend())
        return known.value();
    if (wanted.isEmpty() || wanted == QLatin1String(".") || wanted == QLatin1String(".."))
        return QString();
    return take(wanted, reservedBytes, key);
}

QString TourFileNames::reserve(const QString &wanted, int reservedBytes)
{
    return take(wanted, reservedBytes, QString());
}

void TourFileNames::assign(const QString &path, const QString &name)
{
    const QString key = QDir::cleanPath(path);
    m_names.insert(key, name);
    // Replaces the empty holder that reserve recorded, so later files can be compared with this
    // one.
    m_taken.insert(clashKey(name), key);
}

void TourFileNames::clear()
{
    m_names.clear();
    m_taken.clear();
}

QString TourFileNames::take(const QString &wanted, int reservedBytes, const QString &key)
{
    const QString base = sanitizedFileName(wanted, reservedBytes);
    if (base.isEmpty())
        return QString();
    QString name = base;
    QString holder;
    for (int number = 1; isTaken(name, &holder); ++number) {
        // An empty key or holder names no file and never matches, so such a clash goes on to the
        // next number.
        if (m_sharingEqualFiles && !key.isEmpty() && holdSameContent(holder, key)) {
            m_names.insert(key, name);
            return name;
        }
        name = numberedName(base, number, reservedBytes);
    }
    m_taken.insert(clashKey(name), key);
    if (!key.isEmpty())
        m_names.insert(key, name);
    return name;
}

QString TourFileNames::clashKey(const QString &name) const
{
    return (m_clashForm ? m_clashForm(name) : name).toLower();
}

bool TourFileNames::isTaken(const QString &name, QString *holder) const
{
    // Names given here come before the folder, so the holder is the source file even when its copy
    // exists there.
    const auto taken = m_taken.constFind(clashKey(name));
    if (taken != m_taken.cend()) {
        *holder = taken.value();
        return true;
    }
    if (!m_folder.isEmpty()) {
        const QString there = m_folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(there)) {
            *holder = there;
            return true;
        }
    }
    holder->clear();
    return false;
}
