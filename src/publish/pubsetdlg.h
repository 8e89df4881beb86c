// The "Publish Tour" dialog: edits a copy of a project's publish settings,
// which the command that opened it applies when the author presses OK.
#pragma once

#include "document/publishsettings.h"

#include <QDialog>

#include <memory>

class LxDocument;

namespace Ui {
class PubSetDlg;
}

class PubSetDlg : public QDialog
{
    Q_OBJECT

public:
    // Starts from the document's current settings; the document is read
    // only here. A picked sound is imported into the document's folder.
    PubSetDlg(QWidget *parent, LxDocument *document);
    ~PubSetDlg() override;

    // The settings as the controls left them; every control writes its field
    // at once.
    PublishSettings m_publishSettings;

    // What the author is told when no format is chosen.
    static QString noFormatText();

public slots:
    // OK: refused, with a word, while neither format is chosen, since such
    // settings publish nothing; the dialog then stays open.
    void accept() override;

private slots:
    void PublishTypeAsFlash();
    void PublishTypeAsHtml5();
    void BkSoundLoop();
    void SliceDisplay();
    void Blur();
    void Gray();
    void addSceneNameToMenu();
    void FullSceneInit();
    void DCFullScreen();
    void DisplayFullMap();
    void preLoadingScene();
    void AutoOpenFolder();
    void AutoPlayMovie();
    void OutputPathChanged();
    void BkGroundPathChanged();
    void editingFinished();
    void preDisplay();
    void ratioFinished();

private:
    void fillControls();
    void applyLook();
    void connectControls();

    std::unique_ptr<Ui::PubSetDlg> ui;
    // Relative paths and imported sounds belong to this folder, whatever
    // the current directory is.
    QString m_projectFolder;
};
