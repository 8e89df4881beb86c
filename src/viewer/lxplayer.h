// The interactive panorama viewer of the stage, the dialogs and the panels.
// So far it only answers where a widget item's centre lies in the panorama;
// rendering, navigation and tour playback come with the viewer itself.
#pragma once

#include <QWidget>

class LxDocument;
class LxScene;
class WidgetItem;

class LxPlayer : public QWidget
{
    Q_OBJECT

public:
    // The stage's viewer, built without parent.
    LxPlayer(LxDocument *document, LxScene *scene);
    // A viewer of its own, for previews.
    explicit LxPlayer(QWidget *parent = nullptr);
    ~LxPlayer() override;

    // Writes the panorama point and the view direction under the item's
    // centre into its panorama anchor.
    void mapItemToPano(WidgetItem *item);

private:
    LxDocument *m_pDocument = nullptr;
    LxScene *m_pScene = nullptr;
    bool m_bInteractive = false;
};
