// Takes the input as the file a project names as a sound, a video and a
// Flash movie, as publishing does, under a name that says sound whatever it
// holds. With the file dialogs' default kinds (MP3 sounds, FLV videos, SWF
// movies), and again with MP4 videos besides, a file is taken only for what
// its first bytes say it is, and so as one kind at most; what is taken is
// copied whole, byte for byte, and what is refused is refused with a
// reason.
#include "fuzzsupport.h"

#include "document/userpreferences.h"
#include "publish/toursource.h"

#include <QDir>
#include <QFile>

namespace {

// How a file of the kind begins, by the signatures of its format; an MP4
// file with its file-type box.
bool beginsAs(TourSource::Kind kind, const QByteArray &bytes, bool mp4Videos)
{
    switch (kind) {
    case TourSource::Sound: {
        // An ID3 tag, or an MPEG audio frame's sync.
        const auto second = bytes.size() > 1 ? quint8(bytes.at(1)) : 0;
        return bytes.startsWith("ID3") || (bytes.startsWith('\xff') && (second & 0xe0) == 0xe0);
    }
    case TourSource::Video:
        return bytes.startsWith("FLV") || (mp4Videos && bytes.mid(4, 4) == "ftyp");
    case TourSource::Movie:
        return bytes.startsWith("FWS") || bytes.startsWith("CWS") || bytes.startsWith("ZWS");
    case TourSource::Picture:
    case TourSource::PlayerFile:
        break;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::inputFile(QStringLiteral("click.mp3"), data, size);
    if (path.isEmpty())
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString copy = QDir(FuzzSupport::scratchFolder().path()).filePath(QStringLiteral("copy"));
    for (const bool mp4Videos : {false, true}) {
        UserPreferences::instance()->VideoFilter =
            mp4Videos ? QStringLiteral("Video Files (*.flv *.mp4)") : QStringLiteral("Video Files (*.flv)");
        int kindsTaken = 0;
        for (const TourSource::Kind kind : {TourSource::Sound, TourSource::Video, TourSource::Movie}) {
            TourSource source(path, kind);
            if (!source.isUsable()) {
                FuzzSupport::require(!source.isMissing() && !source.problem().isEmpty(), "a refusal says why");
                continue;
            }
            ++kindsTaken;
            FuzzSupport::require(beginsAs(kind, input, mp4Videos), "a file is taken only for what it begins as");
            QFile::remove(copy);
            QString error;
            FuzzSupport::require(source.copyTo(copy, &error), "a file taken is copied");
            QFile written(copy);
            FuzzSupport::require(written.open(QIODevice::ReadOnly) && written.readAll() == input,
                                 "the copy holds the file, byte for byte");
        }
        FuzzSupport::require(kindsTaken <= 1, "a file is taken as one kind at most");
    }
    return 0;
}
