// Action: plays a sound file.
#pragma once

#include "actions/lxaction.h"

class LxActPlaySoundBehavior : public LxAction
{
public:
    LxActPlaySoundBehavior();
    LxAction *clone() const override;
    void readXml(QXmlStreamReader *reader) override;
    void writeXml(QXmlStreamWriter *writer) const override;
    // playSound(/resources/NAME), NAME the file name of the path; the
    // publisher copies the sound into the tour's resources folder and names
    // the copy with callStringFor(name).
    QString callString() override;
    static QString callStringFor(const QString &copyName);
    QString *projectFile() override { return &path; }

    QString path;   // the sound file
};
