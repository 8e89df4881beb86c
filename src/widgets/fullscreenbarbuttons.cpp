/*
 * Builds the seven buttons of a navigation bar and wraps their placing in an undo command.
 * placeFullScreenBar leaves when the skin already has a bar, makes or empties the document's bar,
 * lets makeBarButtons build a temporary set from one prototype, moves that set into its container
 * and hands it to CPlaceBarCmd. The bar supplies the gap and the anchor for new buttons, and
 * setBarAnchor later spreads a changed anchor over the buttons in its slots.
 */
#include "widgets/fullscreenbarbuttons.h"

#include "actions/lxactdownbehavior.h"
#include "actions/lxactfullscreenbehavior.h"
#include "actions/lxactleftbehavior.h"
#include "actions/lxactrightbehavior.h"
#include "actions/lxactupbehavior.h"
#include "actions/lxactzoominbehavior.h"
#include "actions/lxactzoomoutbehavior.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "items/landing.h"
#include "items/lxfullscreenbar.h"
#include "widgets/buttonitem.h"
#include "widgets/cplacebarcmd.h"

#include <QFileInfo>
#include <QGraphicsRectItem>

#include <memory>

namespace {

struct SlotForm
{
    const char *picture; // the file names add 1 (normal), 2 (press), 3 (over)
    int step;            // centre in steps from the click; the left one lies 5 further out
};

// Looked up by slot number, so the rows must stand in the order of the slots. With a step of 45,
// Down sits on the click, Right 90 to its left and FullScreen 135 to its right.
const SlotForm slotForms[LxFullScreenBar::SlotCount] = {
    {"left", -3}, {"right", -2}, {"up", -1}, {"down", 0}, {"zoomout", 1}, {"zoomin", 2}, {"fullScreen", 3},
};

// The default branch serves FullScreen, so a slot added without a case of its own would get the
// full-screen action as well.
LxAction *newSlotAction(int slot)
{
    switch (slot) {
    case LxFullScreenBar::Left: return new LxActLeftBehavior(0);
    case LxFullScreenBar::Right: return new LxActRightBehavior(0);
    case LxFullScreenBar::Up: return new LxActUpBehavior(0);
    case LxFullScreenBar::Down: return new LxActDownBehavior(0);
    case LxFullScreenBar::ZoomOut: return new LxActZoomOutBehavior(0);
    case LxFullScreenBar::ZoomIn: return new LxActZoomInBehavior(0);
    default: return new LxActFullScreenBehavior;
    }
}

} // namespace

QVector<ButtonItem *> makeBarButtons(const LxFullScreenBar &bar, QPointF centre, const QString &projectFolder,
                                     QStringList *notCopied, QString *error)
{
    QStringList missed;
    QString why;
    // The prototype brings in the default pictures once, before any button is made from it, and
    // its width sets the step.
    auto prototype = std::make_unique<ButtonItem>();
    missed << prototype->importDefaultPictures(projectFolder, &why);
    // Cut to a whole number: a width of 40.6 and a gap of 5 give a step of 45.
    const int step = int(prototype->rect().width() + bar.buttonGap);
    const ProjectFolder project(projectFolder);
    auto picture = [&](const QString &file) {
        const QString source = StatePictureItem::resourcePicture(QStringLiteral("button"), file);
        QString failure;
        const QString copy = project.importImageFile(source, &failure);
        // As for the defaults of one button: only what is there to copy.
        if (copy.isEmpty() && QFileInfo(source).isFile()) {
            // Each source that fails is listed, but only the first reason is kept, and one left by
            // the default pictures counts as the first.
            missed << source;
            if (why.isEmpty())
                why = failure;
        }
        return copy;
    };
    // An empty path means the copy failed or there was no source; the button then keeps the
    // picture it already has.
    auto setIfBrought = [](QString &field, const QString &path) {
        if (!path.isEmpty())
            field = path;
    };

    QVector<ButtonItem *> made;
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot) {
        const SlotForm &form = slotForms[slot];
        // With the centre at 400, a step of 45 and a gap of 5, Right lands at 310 and Left at 400
        // - 135 - 5 = 260, which sets Left apart by one extra gap.
        const double x = centre.x() + form.step * step - (slot == LxFullScreenBar::Left ? bar.buttonGap : 0);
        auto *button = static_cast<ButtonItem *>(prototype->createAt(QPointF(x, centre.y())));
        button->name = LxFullScreenBar::slotName(slot);
        button->group = 1;
        button->anchor = bar.anchor;
        button->actionModel.addAction(newSlotAction(slot));
        const QString stem = QLatin1String(form.picture);
        const QString normal = picture(stem + QLatin1String("1.png"));
        if (!normal.isEmpty())
            button->setNormalImage(normal);
        setIfBrought(button->pressImage, picture(stem + QLatin1String("2.png")));
        setIfBrought(button->overImage, picture(stem + QLatin1String("3.png")));
        // This is the one slot that toggles, so it alone needs a second set of three pictures.
        if (slot == LxFullScreenBar::FullScreen) {
            button->style = ButtonItem::Toggle;
            setIfBrought(button->toggleNormalImage, picture(QStringLiteral("fullscreenSel1.png")));
            setIfBrought(button->togglePressImage, picture(QStringLiteral("fullscreenSel2.png")));
            setIfBrought(button->toggleOverImage, picture(QStringLiteral("fullscreenSel3.png")));
        }
        made.append(button);
    }
    // Appended, so entries the caller already had stay in the list.
    if (notCopied)
        *notCopied << missed;
    // Written even when nothing failed, so the caller's text is then empty.
    if (error)
        *error = why;
    return made;
}

// The document's bar is made or emptied right here, before the returned command is pushed.
QUndoCommand *placeFullScreenBar(LxDocument *document, QGraphicsItem *container, QPointF centre, LxPlayer *viewer)
{
    // Checked before anything changes, so a null result leaves the document as it was.
    if (document->hasItemOfType(WidgetType::FullScreenBar))
        return nullptr;
    // The buttons are numbered in the project they are placed in.
    const NameCounters::Scope counters(document);
    LxFullScreenBar *bar = document->fullScreenBar;
    // Buttons deleted from the skin leave the bar free for new ones.
    if (bar)
        bar->releaseButtons();
    else
        bar = document->fullScreenBar = new LxFullScreenBar;
    QStringList notCopied;
    QString error;
    const QVector<ButtonItem *> made = makeBarButtons(*bar, centre, document->projectFolder(), &notCopied, &error);
    // Placed all the same, as any item whose pictures could not come.
    if (!notCopied.isEmpty())
        ProjectFolder(document->projectFolder()).tellNotImported(nullptr, notCopied, error);
    // The bar lands where it was clicked, inside what holds it, as any
    // placed item does; one wider than that starts at its left edge.
    if (const auto *frame = dynamic_cast<const QGraphicsRectItem *>(container); frame && !made.isEmpty()) {
        // A button's centre is its middle, so half its size is taken off: a 40 by 20 button at
        // (100, 50) covers (80, 40) to (120, 60). The union of these rectangles is the whole bar.
        QRectF extent;
        for (const ButtonItem *button : made) {
            const QSizeF size = button->rect().size();
            extent |= QRectF(button->center - QPointF(size.width() / 2, size.height() / 2), size);
        }
        // One shift for the whole set keeps the spacing. The frame counts as starting at (0, 0)
        // because the centres are in its own coordinates.
        const QPointF shift = Landing::shiftInto(extent, QRectF(QPointF(), frame->rect().size()));
        if (!shift.isNull()) {
            for (ButtonItem *button : made)
                button->setCenter(button->center + shift);
        }
    }
    auto *command = new CPlaceBarCmd(bar, container, &document->stageItems, made);
    // The command works with buttons of its own, so the temporary set ends here and the viewer is
    // given to the command's buttons instead.
    qDeleteAll(made);
    for (ButtonItem *button : command->buttons())
        button->player = viewer;
    return command;
}

// An empty slot gives null, which the cast passes on; callers must check for it.
ButtonItem *barButton(const LxFullScreenBar &bar, int slot)
{
    // Only buttons are taken into a bar's slots.
    return static_cast<ButtonItem *>(bar.member(slot));
}

void setBarAnchor(LxFullScreenBar &bar, int anchor)
{
    // Kept on the bar too, because makeBarButtons reads it for the next set of buttons.
    bar.anchor = anchor;
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot) {
        if (ButtonItem *member = barButton(bar, slot))
            member->anchor = anchor;
    }
}
