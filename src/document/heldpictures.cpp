/*
 * Keeps a list of the living picture holders and a count of the living SetAside objects. The first
 * SetAside makes the holders let go of their pictures and the end of the last one gives them back;
 * those nested between only change the count. held gathers what the holders report, and heldText
 * turns the largest into a sentence. The list and count have no lock, so all of this belongs on
 * one thread.
 */
#include "document/heldpictures.h"

#include "document/picturedecoder.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// The holders on the window's thread, and how many SetAside live.
QList<HeldPictures::Holder *> &pictureHolders()
{
    // Made on first use, so a holder constructed during static initialisation still finds a list
    // to join.
    static QList<HeldPictures::Holder *> all;
    return all;
}

int picturesSetAsideCount = 0;

// The most pictures a message names.
constexpr int mostPicturesNamed = 4;

QString megabytesText(quint64 bytes)
{
    // Rounds up, so a single byte reads as 1 and 8 MB plus one byte as 9.
    return QString::number((bytes + (quint64(1) << 20) - 1) >> 20);
}

} // namespace

HeldPictures::Holder::Holder()
{
    pictureHolders().append(this);
}

// The list holds addresses, so a copy has to enter itself; nothing is taken from the original.
HeldPictures::Holder::Holder(const Holder &)
{
    pictureHolders().append(this);
}

HeldPictures::Holder::~Holder()
{
    pictureHolders().removeOne(this);
}

HeldPictures::SetAside::SetAside()
{
    // The count rises before the holders are called, so areSetAside already answers true inside
    // setPicturesAside. The destructor lowers it first in the same way, so it answers false inside
    // takePicturesBack.
    if (picturesSetAsideCount++ > 0)
        return;
    // A holder may go, or another come, while one lets go of its pictures.
    const QList<Holder *> all = pictureHolders();
    for (Holder *holder : all) {
        // Compares addresses only, so a holder destroyed earlier in this loop is skipped without
        // being touched.
        if (pictureHolders().contains(holder))
            holder->setPicturesAside();
    }
}

HeldPictures::SetAside::~SetAside()
{
    if (--picturesSetAsideCount > 0)
        return;
    const QList<Holder *> all = pictureHolders();
    for (Holder *holder : all) {
        if (pictureHolders().contains(holder))
            holder->takePicturesBack();
    }
}

bool HeldPictures::areSetAside()
{
    return picturesSetAsideCount > 0;
}

bool HeldPictures::withdrawnReadsEnded(std::chrono::milliseconds timeout)
{
    PictureDecoder *decoder = PictureDecoder::instance();
    // With no decoder there are no reads to wait for, which counts as ended.
    return !decoder || decoder->waitUntilIdle(timeout);
}

QList<HeldPictures::Held> HeldPictures::held(quint64 leastBytes)
{
    QList<Held> pictures;
    for (const Holder *holder : std::as_const(pictureHolders())) {
        for (const Held &picture : holder->heldPictures()) {
            if (picture.bytes < leastBytes)
                continue;
            const bool listed = std::any_of(pictures.cbegin(), pictures.cend(), [&picture](const Held &other) {
                // Key 0 identifies nothing, so such pictures are listed separately even when
                // several share it.
                return picture.key != 0 && other.key == picture.key;
            });
            if (!listed)
                pictures.append(picture);
        }
    }
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const Held &a, const Held &b) { return a.bytes > b.bytes; });
    return pictures;
}

QString HeldPictures::heldText()
{
    const QList<Held> pictures = held();
    if (pictures.isEmpty())
        return QString();
    QStringList named;
    for (int i = 0; i < std::min(int(pictures.size()), mostPicturesNamed); ++i)
        named << tr("%1 (%2 MB)").arg(pictures.at(i).what, megabytesText(pictures.at(i).bytes));
    // With six pictures held, four are named and this adds "2 more".
    if (pictures.size() > mostPicturesNamed)
        named << tr("%n more", nullptr, int(pictures.size()) - mostPicturesNamed);
    return tr("The program holds meanwhile %1.").arg(named.join(QStringLiteral("; ")));
}

QString HeldPictures::pictureOf(const QString &path, const QString &shownBy)
{
    // Both texts go in through one arg call, so a file name that contains "%2" is left as it is.
    return tr("the picture %1 of \"%2\"").arg(QFileInfo(path).fileName(), shownBy);
}
