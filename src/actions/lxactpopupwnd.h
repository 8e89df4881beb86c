// Action: shows (code 9), hides (10) or toggles (11) pop-up windows of the
// document, named by the windows' names.
#pragma once

#include "actions/lxaction.h"

#include <QStringList>

class PopupWindowLayout;

class LxActPopupWnd : public LxAction
{
public:
    LxActPopupWnd();
    LxAction *clone() const override;
    // Reads Type (through setType), PopupWndList split at ";", EffectTime,
    // Effect and FlyEnterPoint; leaves the document as it is.
    void readXml(QXmlStreamReader *reader) override;
    void writeXml(QXmlStreamWriter *writer) const override;
    // One call per listed window, in the document's window order, joined by
    // "_;"; empty without a document, without names or without a match.
    QString callString() override;
    // Also sets the description of codes 9, 10 and 11.
    void setType(int code) override;

    // The document whose windows the names refer to; not owned, may be null.
    void setDocument(const PopupWindowLayout *document);

    // Takes one entry per given name out of the list; true when the list is
    // left empty.
    bool removeWindows(const QStringList &names);

    // The position (x, y) measured from one of the stage's nine anchor
    // points. An anchor outside 0..8 writes neither output.
    static void anchorOffset(int x, int y, int anchor, int stageWidth, int stageHeight,
                             int *outX, int *outY);

    QStringList popupWndList;
    const PopupWindowLayout *document = nullptr;
    int effect = 0;         // 0 none, 1 fade, 2 fly, 3 expand and collapse
    int effectTime = 2;     // seconds
    int flyEnterPoint = 3;  // fly road, 0..7
};
