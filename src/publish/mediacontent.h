// Tells what a file holds from its first bytes, whatever its name says: a
// sound is a sound, a video a video, a Flash movie a Flash movie only when
// its content is of one of the kinds the file dialogs offer for it.
#pragma once

#include <QByteArray>
#include <QMimeType>
#include <QStringList>

namespace MediaContent {

// How many of a file's first bytes tell what it holds.
constexpr qint64 headSize = 16 * 1024;

// The type of a file that begins with head, by its content alone: the
// signatures of the system's MIME database, those it lacks of the kinds the
// file dialogs may offer, and for a file of the MP4 family the brands its
// file-type box names.
QMimeType typeOf(const QByteArray &head);

// Whether type is, or is a kind of, a type that a file named with one of
// the extensions ("mp3", as a file dialog's filter gives them) would be.
bool isOneOf(const QMimeType &type, const QStringList &suffixes);

} // namespace MediaContent
