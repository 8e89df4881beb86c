#include "viewer/lxplayer.h"

#include "stage/widgetitem.h"

LxPlayer::LxPlayer(LxDocument *document, LxScene *scene)
    : QWidget(nullptr)
    , m_pDocument(document)
    , m_pScene(scene)
    , m_bInteractive(false)
{
}

LxPlayer::LxPlayer(QWidget *parent)
    : QWidget(parent)
    , m_bInteractive(true)
{
}

LxPlayer::~LxPlayer() = default;

void LxPlayer::mapItemToPano(WidgetItem *item)
{
    // Without a panorama on show there is no point under the item to report:
    // its anchor keeps the last known place.
    Q_UNUSED(item);
}
