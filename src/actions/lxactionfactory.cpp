/*
 * Turns stored elements into action objects. A static table maps element names to functions that
 * construct the matching kind, with the target or map type fixed at compile time. create only
 * looks a name up and constructs; read builds on it, letting the new action load its attributes,
 * giving pop-up window actions the document, and then stepping past the element. The attributes
 * must be read before that step, since they belong to the start element the reader stands on. The
 * caller owns the result.
 */
#include "actions/lxactionfactory.h"

#include "actions/lxactdownbehavior.h"
#include "actions/lxactexecutescript.h"
#include "actions/lxactfullscreenbehavior.h"
#include "actions/lxactleftbehavior.h"
#include "actions/lxactmutesoundbehavior.h"
#include "actions/lxactnextscenebehavior.h"
#include "actions/lxactplaypausemoviebehavior.h"
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactpreviousscenebehavior.h"
#include "actions/lxactresetbehavior.h"
#include "actions/lxactrightbehavior.h"
#include "actions/lxactshowhidehotspotbehavior.h"
#include "actions/lxactshowhideviewer.h"
#include "actions/lxactstopbehavior.h"
#include "actions/lxactswitchtopano.h"
#include "actions/lxactupbehavior.h"
#include "actions/lxactzoominbehavior.h"
#include "actions/lxactzoomoutbehavior.h"

#include <QXmlStreamReader>

namespace {

using Maker = LxAction *(*)();

// Gives constructors of different shapes the one signature of Maker, so that they fit in a single
// table.
template <class Kind>
LxAction *make()
{
    return new Kind;
}

// Kinds whose constructor takes the target or the map type.
template <class Kind, int argument>
LxAction *make()
{
    // The argument is part of the instantiation: make<LxActDownBehavior, 1> calls
    // LxActDownBehavior(1), the map variant, while 0 gives the scene variant.
    return new Kind(argument);
}

const QHash<QString, Maker> &makers()
{
    // Built on the first call and shared afterwards. Keys match exactly, case included, so
    // previousScene and ShowHidenHotSpot must keep their spelling for stored elements to be found.
    static const QHash<QString, Maker> table = {
        {QStringLiteral("LinkPano"), make<LxActSwitchToPano>},
        {QStringLiteral("GoogleMapViewer"), make<LxActShowHideViewer, 1>},
        {QStringLiteral("MapViewer"), make<LxActShowHideViewer, 0>},
        {QStringLiteral("ExecuteScriptAction"), make<LxActExecuteScript>},
        {QStringLiteral("PopImage"), make<LxActPopupImage>},
        {QStringLiteral("PopWindow"), make<LxActPopupWnd>},
        {QStringLiteral("RightScene"), make<LxActRightBehavior, 0>},
        {QStringLiteral("LeftScene"), make<LxActLeftBehavior, 0>},
        {QStringLiteral("UpScene"), make<LxActUpBehavior, 0>},
        {QStringLiteral("DownScene"), make<LxActDownBehavior, 0>},
        {QStringLiteral("ZoomInScene"), make<LxActZoomInBehavior, 0>},
        {QStringLiteral("ZoomOutScene"), make<LxActZoomOutBehavior, 0>},
        {QStringLiteral("FullScreen"), make<LxActFullScreenBehavior>},
        {QStringLiteral("previousScene"), make<LxActPreviousSceneBehavior>},
        {QStringLiteral("NextScene"), make<LxActNextSceneBehavior>},
        {QStringLiteral("ResetScene"), make<LxActResetBehavior>},
        {QStringLiteral("StopScene"), make<LxActStopBehavior>},
        {QStringLiteral("MuteSound"), make<LxActMuteSoundBehavior>},
        {QStringLiteral("RightMap"), make<LxActRightBehavior, 1>},
        {QStringLiteral("LeftMap"), make<LxActLeftBehavior, 1>},
        {QStringLiteral("UpMap"), make<LxActUpBehavior, 1>},
        {QStringLiteral("DownMap"), make<LxActDownBehavior, 1>},
        {QStringLiteral("ZoomInMap"), make<LxActZoomInBehavior, 1>},
        {QStringLiteral("ZoomOutMap"), make<LxActZoomOutBehavior, 1>},
        {QStringLiteral("PlaySound"), make<LxActPlaySoundBehavior>},
        {QStringLiteral("ShowHidenHotSpot"), make<LxActShowHideHotspotBehavior>},
        {QStringLiteral("PlayPauseMovie"), make<LxActPlayPauseMovieBehavior>},
    };
    return table;
}

} // namespace

std::unique_ptr<LxAction> LxActionFactory::create(const QString &elementName)
{
    const auto maker = makers().constFind(elementName);
    if (maker == makers().constEnd())
        return nullptr;
    return std::unique_ptr<LxAction>((*maker)());
}

std::unique_ptr<LxAction> LxActionFactory::read(QXmlStreamReader *reader,
                                                const PopupWindowLayout *document)
{
    // On any other token the reader stays where it is, and nothing is skipped.
    if (!reader->isStartElement())
        return nullptr;
    std::unique_ptr<LxAction> action = create(reader->name().toString());
    if (action) {
        action->readXml(reader);
        // The document arrives after readXml has run, so a pop-up action's readXml cannot count on
        // having it from here.
        if (auto *popup = dynamic_cast<LxActPopupWnd *>(action.get()))
            popup->setDocument(document);
    }
    // The action counts only once its whole element has been read.
    reader->skipCurrentElement();
    // On a stream error the unique_ptr deletes the partly loaded action. An unknown name without
    // an error passes this test and returns the null that create gave.
    if (reader->hasError())
        return nullptr;
    return action;
}
