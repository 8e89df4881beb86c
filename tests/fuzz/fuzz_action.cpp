// Reads the input as one stored action element, then uses the action the
// ways the program does: its stored form, its call text, a copy and its
// description in the action list. The stored form must read back to the
// same action, and a copy must say what the original says.
#include "fuzzsupport.h"

#include "actions/lxaction.h"
#include "actions/lxactionmodel.h"
#include "actions/popupwindowlayout.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

// Two pop-up windows on an 800 x 600 stage, for the window actions.
class TwoWindows : public PopupWindowLayout
{
public:
    QSize stageSize() const override { return QSize(800, 600); }
    QVector<Window> popupWindows() const override
    {
        return {{QStringLiteral("Info"), 4, QPointF(100, 80), QSizeF(300, 200)},
                {QStringLiteral("Map"), 0, QPointF(0, 0), QSizeF(200, 150)}};
    }
};

QString storedForm(const LxAction &action)
{
    QString text;
    QXmlStreamWriter writer(&text);
    action.writeXml(&writer);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TwoWindows layout;
    QXmlStreamReader reader(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!reader.readNextStartElement())
        return 0;
    LxActionModel model;
    if (!model.readAction(&reader, &layout))
        return 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column));
    }
    for (LxAction *action : model.actions()) {
        // The call text comes first: a walk takes its source view from the
        // carrying item then, and keeps it.
        const QString call = action->callString();
        const QString stored = storedForm(*action);
        std::unique_ptr<LxAction> copy(action->clone());
        FuzzSupport::require(copy->callString() == call, "a copy calls what the original calls");
        FuzzSupport::require(storedForm(*copy) == stored, "a copy is stored as the original");
        LxAction::typeName(*action);

        QXmlStreamReader again(stored);
        again.readNextStartElement();
        LxActionModel reread;
        FuzzSupport::require(reread.readAction(&again, &layout), "a stored action reads back");
        FuzzSupport::require(storedForm(*reread.actions().first()) == stored,
                             "an action reads back as it was stored");
    }
    return 0;
}
