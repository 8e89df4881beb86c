// The editor of a play-sound action: the sound file, copied into the
// project's resource/audio folder when the author accepts.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class LxActPlaySoundBehavior;

namespace Ui {
class LxActPlaySound;
}

class LxActPlaySound : public QDialog
{
    Q_OBJECT

public:
    explicit LxActPlaySound(QWidget *parent = nullptr);
    ~LxActPlaySound() override;

    // The folder of the project the action belongs to: relative paths are
    // read against it and sounds are copied into it.
    void setProjectFolder(const QString &folder) { projectFolder = folder; }
    // Shows the action's sound path.
    void setAction(LxActPlaySoundBehavior *action);

    Ui::LxActPlaySound *form() const { return ui.get(); }

public slots:
    // Closes only with a sound in the project: a path that names no file, or
    // a file that cannot be copied, is reported and the dialog stays open
    // with the action's path unchanged.
    void accept() override;

private:
    std::unique_ptr<Ui::LxActPlaySound> ui;
    LxActPlaySoundBehavior *action = nullptr; // not owned
    QString projectFolder;
};
