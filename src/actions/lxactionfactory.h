// Makes actions from their stored elements in the project file.
#pragma once

#include <memory>

class LxAction;
class PopupWindowLayout;
class QString;
class QXmlStreamReader;

class LxActionFactory
{
public:
    // A fresh action of the kind that an element of this name stores, or
    // null for a name that is no action's.
    static std::unique_ptr<LxAction> create(const QString &elementName);

    // Reads the action whose start element the reader stands on and moves
    // the reader to that element's end. Pop-up window actions get the
    // document. Null, with nothing made, when the name is no action's (the
    // element is skipped) or the stream breaks inside the element.
    static std::unique_ptr<LxAction> read(QXmlStreamReader *reader,
                                          const PopupWindowLayout *document);
};
