// The stage under long seeded walks of edits, undos and redos on a project
// with panoramas of every projection, maps and pop-up windows, the property
// dock following it: the stage's own commands, edits through the panels'
// controls, the grips and the action lists, turns of the view and changes to
// the records' lists. Between the edits that no history keeps, undoing the
// steps gives back the file byte for byte and redoing them gives the file
// they left; saving what was reopened gives the same file, the stage shows
// only listed items, names stay unique and one-per-project kinds single, and
// the idle stage paints nothing.
#include "../viewer/panofixtures.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "items/lxfullscreenbar.h"
#include "items/resizehandle.h"
#include "items/widgettype.h"
#include "panels/actmenu.h"
#include "panels/lxactwidget.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "panels/qfontpickerctrl.h"
#include "panels/squaredctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/lxprogressbar.h"

#include <QAbstractSlider>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGraphicsProxyWidget>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The tools the walk uses in each edit state. Where the tool box has a say
// (a kind the project holds once) the walk asks it as well; the pop-up
// window tool is the skin's.
struct ToolRow
{
    int tool;
    QVector<int> states;
};

const ToolRow walkTools[] = {
    {WidgetType::Button, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::Map, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::WebMap, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::FullScreenBar, {LxDocument::GlobalSkin}},
    {WidgetType::PopupWindow, {LxDocument::GlobalSkin}},
    {WidgetType::Hotspot, {LxDocument::PanoramaItems, LxDocument::MapItems}},
    {WidgetType::PolygonHotspot, {LxDocument::PanoramaItems}},
    {WidgetType::Radar, {LxDocument::MapItems}},
    {WidgetType::Flash, {LxDocument::GlobalSkin, LxDocument::PanoramaItems, LxDocument::PopupWindowItems}},
    {WidgetType::Video, {LxDocument::GlobalSkin, LxDocument::PanoramaItems, LxDocument::PopupWindowItems}},
    {WidgetType::Thumbnail, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::Image, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::ComboBox, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
    {WidgetType::TextArea, {LxDocument::GlobalSkin, LxDocument::PopupWindowItems}},
};

void sendMouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

// A project built on the stage with its own tools: four panoramas, one of
// each projection, two maps with a map viewer on the skin, two pop-up
// windows, and items of every kind in every container that takes them.
class WalkProject
{
public:
    WalkProject()
        : stage(480, 360)
    {
        document = stage.document;
        scene = stage.scene;
        document->filePath = dir.filePath(QStringLiteral("walk.lx"));
        scene->thumbnailProgress = [](int) { return true; };
        const QString pictures = dir.filePath(QStringLiteral("pictures"));
        QDir().mkpath(pictures);
        const struct { const char *name; int type; QSize size; } panoramas[] = {
            {"Sphere", 0, {512, 256}}, {"Cylinder", 1, {512, 160}}, {"Cube", 2, {600, 100}}, {"Flat", 3, {400, 300}}};
        for (const auto &row : panoramas) {
            auto *pano = new LxPanoInfo;
            pano->name = QLatin1String(row.name);
            pano->type = row.type;
            pano->path = pictures + QLatin1Char('/') + pano->name + QStringLiteral(".png");
            PanoFixtures::gradientImage(row.size.width(), row.size.height()).save(pano->path);
            pano->loadImage();
            pano->computeDefaultView();
            document->panoModel.appendPano(pano);
        }
        for (const char *name : {"Plan", "Garden"}) {
            auto *map = new LxPanoInfo;
            map->name = QLatin1String(name);
            map->type = 3;
            map->path = pictures + QLatin1Char('/') + map->name + QStringLiteral(".png");
            PanoFixtures::gradientImage(300, 200).save(map->path);
            map->loadImage();
            map->computeDefaultView();
            document->mapModel.appendMap(map);
        }
        for (const char *name : {"Info", "Help"}) {
            auto *window = new PopWindow;
            window->name = QLatin1String(name);
            window->setRect(0, 0, 220, 160);
            window->setPos(120, 90);
            // Showing a window writes its opacity into the colour's alpha.
            window->bgColor.setAlpha(int(window->alpha / 100.0 * 255));
            document->popWndModel.addPopWindow(window);
        }
        stage.view->resize(700, 560);
        stage.view->show();
        dock.setDocument(document);
        dock.resize(280, 640);
        dock.show();

        LxPanoInfo *first = document->panoModel.records.first();
        document->setCurrentPano(first);
        document->enterEditStatus(LxDocument::GlobalSkin);
        for (int tool : {int(WidgetType::Map), int(WidgetType::WebMap), int(WidgetType::FullScreenBar),
                         int(WidgetType::Button), int(WidgetType::TextArea), int(WidgetType::Image),
                         int(WidgetType::ComboBox), int(WidgetType::Thumbnail)})
            make(tool, QPointF(60 + 40 * (tool % 8), 60 + 30 * (tool % 5)));
        for (LxPanoInfo *pano : std::as_const(document->panoModel.records)) {
            document->setCurrentPano(pano);
            document->enterEditStatus(LxDocument::PanoramaItems);
            for (int tool : {int(WidgetType::Hotspot), int(WidgetType::PolygonHotspot), int(WidgetType::Flash),
                             int(WidgetType::Video)})
                make(tool, QPointF(80 + 25 * (tool % 6), 70 + 20 * (tool % 7)));
        }
        document->setCurrentPano(first);
        for (LxPanoInfo *map : std::as_const(document->mapModel.records)) {
            enter(LxDocument::MapItems);
            document->setCurrentMap(map);
            make(WidgetType::Hotspot, QPointF(60, 50));
            make(WidgetType::Radar, QPointF(120, 90));
        }
        for (int row = 0; row < document->popWndModel.rowCount(); ++row) {
            document->setCurrentPopWnd(document->popWndModel.popWindowAt(row));
            enter(LxDocument::PopupWindowItems);
            make(WidgetType::Button, QPointF(40, 40));
            make(WidgetType::TextArea, QPointF(120, 80));
        }
        enter(LxDocument::PanoramaItems);
    }

    // Enters the state the way the stage's own switches do.
    void enter(int state)
    {
        if (state != LxDocument::PopupWindowItems && scene->shownPopup)
            scene->closePopWnd();
        if (state == LxDocument::PopupWindowItems) {
            if (!document->currentPopWnd)
                document->setCurrentPopWnd(document->popWndModel.popWindowAt(0));
            if (!document->currentPopWnd)
                return;
            document->setCurrentPopWnd(document->currentPopWnd);
        }
        document->enterEditStatus(state);
        if (state == LxDocument::MapItems && !document->currentMap)
            document->setCurrentMap(document->mapModel.records.value(0));
        else if (state == LxDocument::MapItems)
            document->setCurrentMap(document->currentMap);
        else if ((state == LxDocument::PanoramaItems || state == LxDocument::GlobalSkin) && document->currentPano)
            document->setCurrentPano(document->currentPano);
    }

    // The tool's click at a point of the edited container.
    void make(int tool, QPointF at)
    {
        QGraphicsItem *container = scene->containerForEditState();
        if (!container)
            return;
        emit document->setWidgetType(tool);
        if (tool == WidgetType::PolygonHotspot) {
            scene->polygonPoints = {container->mapToScene(at), container->mapToScene(at + QPointF(50, 5)),
                                    container->mapToScene(at + QPointF(25, 40))};
        }
        scene->createItem(container->mapToScene(at));
        scene->polygonPoints.clear();
        emit document->setWidgetType(WidgetType::PointerTool);
    }

    QByteArray file()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ProjectSerializer(document).write(&buffer);
        return buffer.data();
    }

    // Makes the record of the history current, in a state that edits it,
    // as the author does before undoing its steps.
    void activate(QUndoStack *stack)
    {
        for (LxPanoInfo *pano : std::as_const(document->panoModel.records)) {
            if (&pano->undoStack != stack)
                continue;
            document->setCurrentPano(pano);
            if (document->editState != LxDocument::GlobalSkin)
                enter(LxDocument::PanoramaItems);
            return;
        }
        for (LxPanoInfo *map : std::as_const(document->mapModel.records)) {
            if (&map->undoStack != stack)
                continue;
            enter(LxDocument::MapItems);
            document->setCurrentMap(map);
            return;
        }
        for (int row = 0; row < document->popWndModel.rowCount(); ++row) {
            PopWindow *window = document->popWndModel.popWindowAt(row);
            if (&window->undoStack != stack)
                continue;
            document->setCurrentPopWnd(window);
            enter(LxDocument::PopupWindowItems);
            return;
        }
    }

    // Widget items on the stage that the list of their container does not
    // hold, one line each.
    QStringList unlistedItemsOnStage() const
    {
        QStringList problems;
        const auto listed = [](const QVector<WidgetItem *> *list, const WidgetItem *item) {
            return list && list->contains(const_cast<WidgetItem *>(item));
        };
        const QList<QGraphicsItem *> all = scene->items();
        for (QGraphicsItem *graphicsItem : all) {
            const auto *item = dynamic_cast<const WidgetItem *>(graphicsItem);
            if (!item || item == scene->progressBar)
                continue;
            QGraphicsItem *parent = item->parentItem();
            bool ok = false;
            if (parent == scene->panoProxy) {
                ok = listed(&document->stageItems, item)
                    || (document->currentPano && listed(&document->currentPano->items, item))
                    || (scene->lastInfo && listed(&scene->lastInfo->items, item));
            } else if (parent == scene->mapProxy) {
                ok = (document->currentMap && listed(&document->currentMap->items, item))
                    || (scene->lastInfo && listed(&scene->lastInfo->items, item));
            } else if (parent == scene->webMapProxy) {
                ok = listed(&document->webMapInfo.items, item);
            } else if (parent == scene->stageFrame) {
                ok = listed(&document->stageItems, item) || listed(&document->popWndModel.records, item);
            } else if (parent && parent->type() == PopWindow::Type) {
                const auto *window = static_cast<const PopWindow *>(parent);
                ok = listed(&window->items, item) && listed(&document->popWndModel.records, window);
            } else if (parent && parent == document->fullScreenBar) {
                ok = listed(&document->stageItems, item);
            }
            if (!ok)
                problems << QStringLiteral("%1 (kind %2) on the stage, unlisted")
                                .arg(item->name)
                                .arg(item->type() - QGraphicsItem::UserType);
        }
        return problems;
    }

    // Names used twice within a kind, and one-per-project kinds found twice.
    QStringList nameAndKindProblems() const
    {
        QVector<const WidgetItem *> items;
        for (const WidgetItem *item : document->itemsWithActions())
            items.append(item);
        for (int row = 0; row < document->popWndModel.rowCount(); ++row)
            items.append(document->popWndModel.popWindowAt(row));
        QStringList problems;
        QHash<int, QSet<QString>> names;
        QHash<int, int> counts;
        for (const WidgetItem *item : std::as_const(items)) {
            QSet<QString> &kindNames = names[item->type()];
            if (kindNames.contains(item->name))
                problems << QStringLiteral("name %1 twice").arg(item->name);
            kindNames.insert(item->name);
            ++counts[item->type()];
        }
        for (int kind : {int(WidgetType::Map), int(WidgetType::WebMap)}) {
            if (counts.value(WidgetType::typeId(kind)) > 1)
                problems << QStringLiteral("%1 items of kind %2").arg(counts.value(WidgetType::typeId(kind))).arg(kind);
        }
        return problems;
    }

    QVector<QUndoStack *> stacks() const
    {
        QVector<QUndoStack *> all;
        for (LxPanoInfo *pano : std::as_const(document->panoModel.records))
            all.append(&pano->undoStack);
        for (LxPanoInfo *map : std::as_const(document->mapModel.records))
            all.append(&map->undoStack);
        all.append(&document->webMapInfo.undoStack);
        for (int row = 0; row < document->popWndModel.rowCount(); ++row)
            all.append(&document->popWndModel.popWindowAt(row)->undoStack);
        return all;
    }

    QTemporaryDir dir;
    StageFixture stage;
    // The property dock following the project, as its window shows it.
    PropertyDockWidget dock;
    LxDocument *document = nullptr;
    LxScene *scene = nullptr;
};

// The lines where two files part, with a little context, for the message.
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int line = 0; line < qMax(a.size(), e.size()); ++line) {
        if (a.value(line) != e.value(line)) {
            // The element the line belongs to.
            int owner = line;
            while (owner > 0 && !e.value(owner).contains(" Name=\""))
                --owner;
            return QStringLiteral("line %1 in %4\n  got:      %2\n  expected: %3")
                .arg(line + 1)
                .arg(QString::fromUtf8(a.value(line)).trimmed(), QString::fromUtf8(e.value(line)).trimmed(),
                     QString::fromUtf8(e.value(owner)).trimmed());
        }
    }
    return QString();
}

// The file without what changes with no step to undo: each kind's next
// number for new names.
QByteArray withoutUnkeptValues(const QByteArray &file)
{
    static const QRegularExpression number(QStringLiteral(" Index=\"-?\\d+\""));
    return QString::fromUtf8(file).replace(number, QStringLiteral(" Index=\"\"")).toUtf8();
}

// True when the widget lies inside a widget of the class, below the panel.
template <class Outer>
bool inside(QWidget *widget, QWidget *panel)
{
    for (QWidget *parent = widget; parent && parent != panel; parent = parent->parentWidget()) {
        if (qobject_cast<Outer *>(parent))
            return true;
    }
    return false;
}

// One edit through a control of the panel on show, as the author makes it:
// a number or a word typed into a field (within what its validator takes),
// a choice in a list, a box or an anchor cell clicked, a colour or a font
// picked through the program's dialogs. The action list and the file
// pickers are left to other steps. What was done, or empty text.
QString editInPanel(QWidget *panel, FakeUiServices &services, const std::function<int(int)> &pick)
{
    if (!panel)
        return QString();
    // The controls by what they take, so that a panel's many anchor cells
    // do not crowd out its one colour.
    enum { Field, List, Toggle, Anchor, Picker, Slider, Kinds };
    QList<QWidget *> controls[Kinds];
    const QList<QWidget *> children = panel->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->isVisibleTo(panel) || !child->isEnabled() || inside<LxActWidget>(child, panel)
            || inside<QFilePickerCtrl>(child, panel))
            continue;
        if (auto *field = qobject_cast<QLineEdit *>(child)) {
            if (!field->isReadOnly() && !inside<QComboBox>(child, panel) && !inside<QAbstractSpinBox>(child, panel))
                controls[Field] << child;
        } else if (auto *list = qobject_cast<QComboBox *>(child)) {
            if (list->count() > 1)
                controls[List] << child;
        } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            if (qobject_cast<QColorPickerCtrl *>(button) || qobject_cast<QFontPickerCtrl *>(button))
                controls[Picker] << child;
            else if (button->isCheckable())
                controls[inside<SquaredCtrl>(child, panel) ? Anchor : Toggle] << child;
        } else if (qobject_cast<QAbstractSlider *>(child) || qobject_cast<QSpinBox *>(child)) {
            controls[Slider] << child;
        }
    }
    QVector<int> kinds;
    for (int kind = 0; kind < Kinds; ++kind) {
        if (!controls[kind].isEmpty())
            kinds.append(kind);
    }
    if (kinds.isEmpty())
        return QString();
    const QList<QWidget *> &ofKind = controls[kinds.at(pick(int(kinds.size())))];
    QWidget *control = ofKind.at(pick(int(ofKind.size())));
    const QString name = control->objectName();
    if (auto *field = qobject_cast<QLineEdit *>(control)) {
        QString text;
        if (const auto *whole = qobject_cast<const QIntValidator *>(field->validator())) {
            text = QString::number(whole->bottom() + pick(int(qMin<qint64>(qint64(whole->top()) - whole->bottom(), 600)) + 1));
        } else if (const auto *real = qobject_cast<const QDoubleValidator *>(field->validator())) {
            const double span = qMin(real->top() - real->bottom(), 600.0);
            text = QString::number(int(real->bottom() + pick(int(span) + 1)));
        } else {
            text = pick(2) == 0 ? QString::number(pick(400)) : QStringLiteral("Walk %1").arg(pick(40));
        }
        TestSupport::typeAndEnter(field, text);
        return QStringLiteral("%1 typed %2").arg(name, text);
    }
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        const int row = pick(list->count());
        list->setCurrentIndex(row);
        return QStringLiteral("%1 row %2").arg(name).arg(row);
    }
    if (auto *slider = qobject_cast<QAbstractSlider *>(control)) {
        const int value = slider->minimum() + pick(slider->maximum() - slider->minimum() + 1);
        slider->setValue(value);
        return QStringLiteral("%1 to %2").arg(name).arg(value);
    }
    if (auto *box = qobject_cast<QSpinBox *>(control)) {
        const int value = box->minimum() + pick(qMin(box->maximum() - box->minimum(), 600) + 1);
        box->setValue(value);
        return QStringLiteral("%1 to %2").arg(name).arg(value);
    }
    auto *button = static_cast<QAbstractButton *>(control);
    if (qobject_cast<QColorPickerCtrl *>(button)) {
        const QColor colour(pick(256), pick(256), pick(256));
        services.colorAnswers << colour;
        button->click();
        return QStringLiteral("%1 colour %2").arg(name, colour.name());
    }
    if (qobject_cast<QFontPickerCtrl *>(button)) {
        const QFont font(QStringLiteral("DejaVu Sans"), 6 + pick(20));
        services.fontAnswers << font;
        button->click();
        return QStringLiteral("%1 font %2").arg(name).arg(font.pointSize());
    }
    button->click();
    return QStringLiteral("%1 clicked").arg(name.isEmpty() ? button->text() : name);
}

// Presses the OK button of the dialog's button box.
void pressOk(QWidget *dialog)
{
    if (auto *buttons = dialog->findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->click();
            return;
        }
    }
    dialog->close();
}

// Fills the action editor that came up as the author may: another scene,
// some of the pop-up windows, a line of script; and accepts it.
void answerActionEditor(QWidget *dialog, const std::function<int(int)> &pick)
{
    if (auto *scenes = dialog->findChild<QComboBox *>(QStringLiteral("pComBoxSceneName")); scenes && scenes->count() > 0)
        scenes->setCurrentIndex(pick(scenes->count()));
    if (auto *windows = dialog->findChild<QTableView *>(QStringLiteral("pSrcTableView"))) {
        auto *add = dialog->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
        const int rows = windows->model() ? windows->model()->rowCount() : 0;
        if (add && rows > 0) {
            windows->selectRow(pick(rows));
            add->click();
        }
    }
    if (auto *script = dialog->findChild<QTextEdit *>(QStringLiteral("pEditTextJavaScript")))
        script->setPlainText(QStringLiteral("walk(%1);").arg(pick(100)));
    pressOk(dialog);
}

// Adds an action to the selected item through its panel's action list (an
// entry of its add menu, with its editor where the kind has one), deletes
// one, or edits one in its editor. What was done, or empty text.
QString editActions(QWidget *panel, const std::function<int(int)> &pick)
{
    auto *list = panel ? panel->findChild<LxActWidget *>() : nullptr;
    if (!list || !list->isVisibleTo(panel))
        return QString();
    QAbstractItemModel *model = list->table()->model();
    const int rows = model ? model->rowCount() : 0;
    const int what = pick(10);
    if (what < 3 && rows > 0) {
        const int row = pick(rows);
        list->table()->selectRow(row);
        auto *remove = list->findChild<QPushButton *>(QStringLiteral("pBtnDelete"));
        remove->click();
        return QStringLiteral("delete row %1 of %2").arg(row).arg(rows);
    }
    if (what < 5 && rows > 0) {
        const int row = pick(rows);
        TestSupport::whileModal([&](QWidget *dialog) { answerActionEditor(dialog, pick); },
                                [&] { list->clicked(model->index(row, 0)); });
        return QStringLiteral("edit row %1").arg(row);
    }
    ActMenu *menu = list->actionMenu();
    QList<QAction *> entries;
    for (QMenu *submenu : {menu->commonMenu, menu->mapMenu, menu->sceneMenu})
        entries += submenu->actions();
    QAction *entry = entries.at(pick(int(entries.size())));
    // PlaySound's editor wants a sound file: its dialog is cancelled.
    TestSupport::whileModal(
        [&](QWidget *dialog) {
            if (entry->text() == QLatin1String("PlaySound"))
                dialog->close();
            else
                answerActionEditor(dialog, pick);
        },
        [&] { entry->trigger(); });
    return QStringLiteral("add ") + entry->text();
}

// The paints of the stage's view over a second of an idle event loop.
int idlePaints(LxView *view)
{
    // Let the paints the last change asked for land first: a slow build on a
    // busy machine may take longer than a frame for them. A stage that keeps
    // painting never falls quiet, and the second that follows counts it.
    for (int tries = 0; tries < 20; ++tries) {
        PaintCounter settling(view->viewport());
        QTest::qWait(150);
        if (settling.paints == 0)
            break;
    }
    PaintCounter counter(view->viewport());
    QTest::qWait(1000);
    return counter.paints;
}

// Every step done on some history since the segment began, stamped in the
// order the steps were applied, so that they can all be undone in the
// opposite order and redone. A segment begins at each history's index of
// that moment; steps below it belong to an earlier segment.
class History
{
public:
    // Takes note of what the last step pushed, undid or redid.
    void note(const QVector<QUndoStack *> &stacks)
    {
        for (QUndoStack *stack : stacks) {
            int &base = m_base.try_emplace(stack, 0).first->second;
            if (stack->index() < base) {
                // Undone past the segment's start without a check first.
                m_leftSegment = true;
                base = stack->index();
            }
            QVector<Done> &done = m_done[stack];
            int kept = 0;
            while (kept < done.size() && base + kept < stack->index()
                   && done.at(kept).command == stack->command(base + kept))
                ++kept;
            done.resize(kept);
            for (int i = base + kept; i < stack->index(); ++i) {
                done.append({stack->command(i), ++m_clock});
                m_made.insert(stack->command(i));
            }
        }
    }

    // The history whose last done step was applied last, or null.
    QUndoStack *latest(const QVector<QUndoStack *> &stacks) const
    {
        QUndoStack *found = nullptr;
        qint64 when = -1;
        for (QUndoStack *stack : stacks) {
            const auto done = m_done.find(stack);
            if (done == m_done.end() || done->second.isEmpty())
                continue;
            if (done->second.last().when > when) {
                when = done->second.last().when;
                found = stack;
            }
        }
        return found;
    }

    // True when the history's next undo would leave the segment.
    bool atSegmentStart(QUndoStack *stack) const
    {
        const auto base = m_base.find(stack);
        return stack->index() <= (base == m_base.end() ? 0 : base->second);
    }

    // True when the history's next redo would apply a step made before the
    // segment began: what it keeps of the state before it is older than the
    // segment's edits outside the histories.
    bool redoFromEarlier(QUndoStack *stack) const
    {
        return stack->canRedo() && !m_made.contains(stack->command(stack->index()));
    }

    // A new segment from where every history stands now.
    void startSegment(const QVector<QUndoStack *> &stacks)
    {
        m_done.clear();
        m_base.clear();
        m_made.clear();
        for (QUndoStack *stack : stacks)
            m_base[stack] = stack->index();
        m_leftSegment = false;
    }

    bool leftSegment() const { return m_leftSegment; }

private:
    struct Done
    {
        const QUndoCommand *command;
        qint64 when;
    };
    std::map<QUndoStack *, QVector<Done>> m_done;
    std::map<QUndoStack *, int> m_base;
    QSet<const QUndoCommand *> m_made;
    qint64 m_clock = 0;
    bool m_leftSegment = false;
};

} // namespace

class TestEditWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void idleStagePaintsNothing();
    void seededWalk_data();
    void seededWalk();

private:
    QTemporaryDir m_resources;
};

void TestEditWalk::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

void TestEditWalk::idleStagePaintsNothing()
{
    WalkProject project;
    LxDocument *document = project.document;
    QVERIFY(QTest::qWaitForWindowExposed(project.stage.view));
    for (LxPanoInfo *pano : std::as_const(document->panoModel.records)) {
        QCOMPARE(pano->items.size(), 4);
        document->setCurrentPano(pano);
        project.enter(LxDocument::PanoramaItems);
        QVERIFY2(idlePaints(project.stage.view) == 0, qPrintable(pano->name));
    }
    project.enter(LxDocument::GlobalSkin);
    QCOMPARE(idlePaints(project.stage.view), 0);
    project.enter(LxDocument::MapItems);
    QCOMPARE(idlePaints(project.stage.view), 0);
    project.enter(LxDocument::PopupWindowItems);
    QCOMPARE(idlePaints(project.stage.view), 0);
}

void TestEditWalk::seededWalk_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    // Seeds 12 and 14 undo a deletion of the web map and of the map viewer
    // after another was placed on another panorama's history; seed 128
    // drags from a point under another selected item's grip.
    for (quint32 seed : {11u, 4242u, 90125u, 271828u, 12u, 14u, 128u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 250;
}

void TestEditWalk::seededWalk()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    // A second map viewer or web map that an undo or redo would bring back
    // is refused with a warning, which the fake services answer.
    FakeUiServices services;
    WalkProject project;
    LxDocument *document = project.document;
    LxScene *scene = project.scene;
    LxView *view = project.stage.view;
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QRandomGenerator random(seed);
    const auto pick = [&random](int count) { return count > 0 ? int(random.bounded(count)) : 0; };

    // The walk goes in segments. Panel edits, action edits, resizing by the
    // grips and changes to the records' lists are no undo steps: each ends
    // a segment. Before it, every step of the segment is undone in the
    // opposite order, which must give back the file the segment began with
    // byte for byte, and redone, which must give back the file as it was
    // before the check; the segment after it begins from the file as that
    // step left it. An undo that would reach back into an earlier segment,
    // and a redo of a step made in one, end the segment in the same way
    // before they are made: such a step keeps places and values from before
    // the edits outside the histories, and gives back those. The histories are
    // kept across a panel or action edit, as the program keeps them, so
    // later undos still cross it; they are dropped only where the program
    // itself can keep no step, after a record's removal or a refused undo.
    for (QUndoStack *stack : project.stacks())
        stack->clear();
    History history;
    history.startSegment(project.stacks());
    QByteArray segmentStart = project.file();
    QStringList log;
    int segments = 0;
    int checkedSteps = 0;

    const auto trailText = [&log] { return log.mid(qMax(0, int(log.size()) - 40)).join(QLatin1Char('\n')); };
    const auto newSegment = [&] {
        history.startSegment(project.stacks());
        segmentStart = project.file();
        ++segments;
    };
    // Every history's steps are dropped after a step no history keeps.
    const auto rebase = [&] {
        for (QUndoStack *stack : project.stacks())
            stack->clear();
        newSegment();
    };
    // Undoes and redoes the segment as above; the edit state and the
    // records it edits are put back afterwards. The first difference, or
    // empty text.
    const auto checkSegment = [&]() -> QString {
        if (history.leftSegment())
            return QStringLiteral("a step was undone past the segment's start unchecked");
        const int state = document->editState;
        LxPanoInfo *pano = document->currentPano;
        LxPanoInfo *map = document->currentMap;
        PopWindow *window = document->currentPopWnd;
        scene->clearSelection();
        const QByteArray before = project.file();
        QVector<QUndoStack *> undone;
        while (QUndoStack *stack = history.latest(project.stacks())) {
            project.activate(stack);
            stack->undo();
            history.note(project.stacks());
            undone.append(stack);
        }
        checkedSteps += int(undone.size());
        // Each kind's next number goes on after an undo, so that a name
        // given once is not given again: the numbers aside, the file is the
        // segment's first.
        const QByteArray undoneFile = withoutUnkeptValues(project.file());
        const QByteArray first = withoutUnkeptValues(segmentStart);
        if (undoneFile != first)
            return QStringLiteral("undoing %1 steps: ").arg(undone.size()) + firstDifference(undoneFile, first);
        for (auto stack = undone.crbegin(); stack != undone.crend(); ++stack) {
            project.activate(*stack);
            (*stack)->redo();
        }
        history.note(project.stacks());
        const QByteArray redoneFile = withoutUnkeptValues(project.file());
        const QByteArray last = withoutUnkeptValues(before);
        if (redoneFile != last)
            return QStringLiteral("redoing %1 steps: ").arg(undone.size()) + firstDifference(redoneFile, last);
        if (state == LxDocument::MapItems) {
            project.enter(state);
            document->setCurrentMap(map);
        } else {
            if (state == LxDocument::PopupWindowItems)
                document->setCurrentPopWnd(window);
            else if (pano)
                document->setCurrentPano(pano);
            project.enter(state);
        }
        return QString();
    };
    // What is saved opens and saves again the same.
    const auto saveReopenSave = [&]() -> QString {
        const QString path = document->filePath;
        if (!ProjectSerializer(document).save(path))
            return QStringLiteral("not saved");
        const QByteArray saved = TestSupport::readAll(path);
        {
            LxDocument reopened(path);
            if (!reopened.open())
                return QStringLiteral("not reopened");
            if (!ProjectSerializer(&reopened).save(path))
                return QStringLiteral("not saved again");
        }
        return firstDifference(TestSupport::readAll(path), saved);
    };

    const auto listOfState = [&]() -> QVector<WidgetItem *> * {
        switch (document->editState) {
        case LxDocument::GlobalSkin:
            return &document->stageItems;
        case LxDocument::PanoramaItems:
            return document->currentPano ? &document->currentPano->items : nullptr;
        case LxDocument::MapItems:
            return document->currentMap ? &document->currentMap->items : nullptr;
        case LxDocument::PopupWindowItems:
            return document->currentPopWnd ? &document->currentPopWnd->items : nullptr;
        default:
            return nullptr;
        }
    };
    // Up to three items on the stage of the edited container, selected.
    const auto selectSome = [&](int most) {
        scene->clearSelection();
        QVector<WidgetItem *> *list = listOfState();
        if (!list || list->isEmpty())
            return 0;
        const int count = 1 + pick(most);
        int selected = 0;
        for (int i = 0; i < count; ++i) {
            WidgetItem *item = list->at(pick(int(list->size())));
            if (item->scene() == scene && (item->flags() & QGraphicsItem::ItemIsSelectable)) {
                item->setSelected(true);
                ++selected;
            }
        }
        return selected;
    };
    // One of the kinds a project holds once (a map viewer, a web map, the
    // full-screen bar with all its buttons) in the edited container,
    // selected, so that the tool box offers it again.
    const auto selectSingleKind = [&]() {
        scene->clearSelection();
        QVector<WidgetItem *> *list = listOfState();
        QVector<WidgetItem *> kinds[3];
        for (WidgetItem *item : list ? *list : QVector<WidgetItem *>()) {
            if (item->type() == WidgetType::typeId(WidgetType::Map))
                kinds[0].append(item);
            else if (item->type() == WidgetType::typeId(WidgetType::WebMap))
                kinds[1].append(item);
            else if (document->fullScreenBar && item->parentItem() == document->fullScreenBar)
                kinds[2].append(item);
        }
        const int which = pick(3);
        const QVector<WidgetItem *> &single = kinds[which];
        if (single.isEmpty())
            return false;
        const QVector<WidgetItem *> chosen = which == 2 ? single : QVector<WidgetItem *>{single.at(pick(int(single.size())))};
        bool selected = false;
        for (WidgetItem *item : chosen) {
            if (item->scene() == scene && (item->flags() & QGraphicsItem::ItemIsSelectable)) {
                item->setSelected(true);
                selected = true;
            }
        }
        return selected;
    };
    // A drag on the stage from one scene point to another, as the mouse
    // makes it.
    const auto drag = [&](QPointF from, QPointF to) {
        QWidget *viewport = view->viewport();
        const QPoint a = view->mapFromScene(from);
        const QPoint b = view->mapFromScene(to);
        sendMouse(viewport, QEvent::MouseButtonPress, a, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseMove, b, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, b, Qt::NoButton);
    };

    for (int step = 0; step < steps; ++step) {
        const qsizetype callsBefore = services.calls.size();
        const int kind = pick(100);
        QString what;
        // The steps that end a segment are checked before they are made.
        const bool outsideHistory = (kind >= 68 && kind < 84) || kind >= 97;
        // A drag whose press lands on a grip resizes instead.
        bool resized = false;
        if (outsideHistory) {
            const QString problem = checkSegment();
            QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\nafter\n") + trailText()));
        }
        if (kind < 8) {
            int state = LxDocument::GlobalSkin + pick(3);
            if (pick(4) == 0) {
                state = LxDocument::PopupWindowItems;
                document->setCurrentPopWnd(document->popWndModel.popWindowAt(pick(document->popWndModel.rowCount())));
            }
            project.enter(state);
            what = QStringLiteral("enter state %1").arg(state);
        } else if (kind < 13) {
            if (document->editState == LxDocument::MapItems) {
                document->setCurrentMap(document->mapModel.records.at(pick(document->mapModel.rowCount())));
                what = QStringLiteral("map ") + document->currentMap->name;
            } else if (document->editState == LxDocument::GlobalSkin || document->editState == LxDocument::PanoramaItems) {
                document->setCurrentPano(document->panoModel.records.at(pick(document->panoModel.rowCount())));
                what = QStringLiteral("panorama ") + document->currentPano->name;
            }
        } else if (kind < 30) {
            QVector<int> offered;
            for (const ToolRow &row : walkTools) {
                if (row.states.contains(document->editState) && ToolBoxDockWidget::mayPlace(row.tool, *document))
                    offered.append(row.tool);
            }
            if (!offered.isEmpty()) {
                const int tool = offered.at(pick(int(offered.size())));
                project.make(tool, QPointF(20 + pick(300), 20 + pick(220)));
                what = QStringLiteral("make %1").arg(tool);
            }
        } else if (kind < 42) {
            if (selectSome(3) > 0) {
                // A drag from the middle of one of them, as the author drags.
                QGraphicsItem *grabbed = scene->selectedItems().first();
                const QPointF from = grabbed->sceneBoundingRect().center();
                const QPointF by(pick(81) - 40, pick(61) - 30);
                // A grip of another selected item over that point takes the
                // press: the drag resizes that item, which no history keeps,
                // so it ends the segment like a drag on a grip.
                const QGraphicsItem *top = scene->itemAt(from, view->transform());
                if (top && top->type() == WidgetType::typeId(WidgetType::ResizeGrip)) {
                    const QList<QGraphicsItem *> selection = scene->selectedItems();
                    const QString problem = checkSegment();
                    QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\nafter\n") + trailText()));
                    for (QGraphicsItem *item : selection)
                        item->setSelected(true);
                    resized = true;
                }
                drag(from, from + by);
                what = QStringLiteral("drag by %1,%2").arg(by.x()).arg(by.y());
                if (resized)
                    what += QStringLiteral(" (on a grip)");
            }
        } else if (kind < 47) {
            if (selectSome(4) > 1) {
                using Arrange = void (LxScene::*)();
                const Arrange arrangements[] = {&LxScene::leftAlignItem,    &LxScene::rightAlignItem,
                                                &LxScene::upAlignItem,      &LxScene::bottomAlignItem,
                                                &LxScene::hCenterAlignItem, &LxScene::vCenterAlignItem,
                                                &LxScene::hEqualSpaceItem,  &LxScene::vEqualSpaceItem};
                const int which = pick(8);
                (scene->*arrangements[which])();
                what = QStringLiteral("arrange %1").arg(which);
            }
        } else if (kind < 54) {
            if (pick(2) == 0 ? selectSingleKind() : selectSome(2) > 0) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
                QStringList names;
                int single = 0;
                for (QGraphicsItem *selected : scene->selectedItems()) {
                    if (auto *widget = dynamic_cast<WidgetItem *>(selected))
                        names << widget->name;
                    if (selected->type() == WidgetType::typeId(WidgetType::Map)
                        || selected->type() == WidgetType::typeId(WidgetType::WebMap))
                        single = selected->type() - QGraphicsItem::UserType;
                }
                QCoreApplication::sendEvent(scene, &release);
                what = QStringLiteral("delete ") + names.join(QLatin1Char(' '));
                // A new one placed on another panorama's history, and back:
                // undoing the deletion then would make two.
                LxPanoInfo *was = document->currentPano;
                LxPanoInfo *other = document->panoModel.records.value(pick(document->panoModel.rowCount()));
                if (single && document->editState == LxDocument::GlobalSkin && other != was && pick(2) == 0) {
                    history.note(project.stacks());
                    document->setCurrentPano(other);
                    project.make(single, QPointF(20 + pick(300), 20 + pick(220)));
                    history.note(project.stacks());
                    document->setCurrentPano(was);
                    what += QStringLiteral(", make %1 on %2 and back").arg(single).arg(other->name);
                }
            }
        } else if (kind < 59) {
            if (selectSome(0) > 0) {
                scene->copySelectedItem();
                what = QStringLiteral("copy");
            }
        } else if (kind < 64) {
            LxPlayer *viewer = document->editState == LxDocument::MapItems ? scene->mapPlayer : scene->panoPlayer;
            viewer->setView(int(viewer->yawDegrees()) + pick(41) - 20, int(viewer->pitchDegrees()) + pick(21) - 10,
                            int(viewer->fovDegrees()) + pick(21) - 10);
            what = QStringLiteral("turn and zoom");
        } else if (kind < 68) {
            // The property dock shows the panel of what is selected; a step
            // of the tests on the dock, made here for the undo steps after it.
            selectSome(0);
            what = QStringLiteral("select");
        } else if (kind < 76) {
            // A property of the selected item, or of the stage or the
            // current record when none is, through its panel's controls.
            selectSome(0);
            const QString done = editInPanel(project.dock.shownPanel(), services, pick);
            if (!done.isEmpty())
                what = QStringLiteral("panel: ") + done;
        } else if (kind < 80) {
            if (selectSome(0) > 0) {
                const QString done = editActions(project.dock.shownPanel(), pick);
                if (!done.isEmpty())
                    what = QStringLiteral("actions: ") + done;
            }
        } else if (kind < 84) {
            // A grip of one selected item dragged.
            if (selectSome(0) > 0) {
                // The grips show once the selected item is painted, as the
                // item's paint shows them; the panorama under it is not
                // drawn again for that.
                auto *item = dynamic_cast<WidgetItem *>(scene->selectedItems().first());
                if (item && item->resizable)
                    item->setGripsVisible(true);
                if (item && item->resizable && !item->grips.isEmpty() && item->grips.first()->isVisible()) {
                    ResizeHandle *grip = item->grips.at(pick(int(item->grips.size())));
                    const QPointF from = grip->sceneBoundingRect().center();
                    const QPointF by(pick(61) - 30, pick(41) - 20);
                    drag(from, from + by);
                    what = QStringLiteral("resize %1 by grip %2 by %3,%4").arg(item->name).arg(grip->kind).arg(by.x()).arg(by.y());
                }
            }
        } else if (kind < 91) {
            if (QUndoStack *stack = project.stage.undoGroup.activeStack(); stack && stack->canUndo()) {
                // An undo into an earlier segment: this one is checked first.
                const bool leaves = history.atSegmentStart(stack);
                if (leaves) {
                    const QString problem = checkSegment();
                    QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\nafter\n") + trailText()));
                }
                if (QUndoStack *active = project.stage.undoGroup.activeStack(); active && active->canUndo()) {
                    active->undo();
                    what = QStringLiteral("undo");
                }
                if (leaves)
                    newSegment();
            }
        } else if (kind < 97) {
            if (QUndoStack *stack = project.stage.undoGroup.activeStack(); stack && stack->canRedo()) {
                // A step made in an earlier segment redone: this one is
                // checked first, and the next begins after it.
                const bool earlier = history.redoFromEarlier(stack);
                if (earlier) {
                    const QString problem = checkSegment();
                    QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\nafter\n") + trailText()));
                }
                if (QUndoStack *active = project.stage.undoGroup.activeStack(); active && active->canRedo()) {
                    active->redo();
                    what = QStringLiteral("redo");
                }
                if (earlier)
                    newSegment();
            }
        } else {
            // The records' lists: steps that no history keeps. After a
            // removal the list makes its first record current, as the lists
            // do, and the walk enters its edit state again: a record made
            // current makes its own history the active one, whatever the
            // stage edits, and the stage's next step would be recorded in
            // the history of a record it does not edit.
            const int state = document->editState;
            const int which = pick(4);
            if (which == 0 && document->panoModel.rowCount() > 1) {
                document->panoModel.moveDown(pick(document->panoModel.rowCount() - 1));
                what = QStringLiteral("reorder panoramas");
            } else if (which == 1 && document->panoModel.rowCount() > 3) {
                document->panoModel.removePanos({document->panoModel.index(pick(document->panoModel.rowCount()), 0)});
                document->setCurrentPano(document->panoModel.records.value(0));
                what = QStringLiteral("remove a panorama");
            } else if (which == 2 && document->popWndModel.rowCount() > 1) {
                project.enter(LxDocument::PanoramaItems);
                document->popWndModel.removePopWindows({document->popWndModel.index(pick(document->popWndModel.rowCount()), 0)});
                document->setCurrentPopWnd(document->popWndModel.popWindowAt(0));
                what = QStringLiteral("remove a window");
            } else if (which == 3 && document->mapModel.rowCount() > 1) {
                document->mapModel.removeMaps({document->mapModel.index(pick(document->mapModel.rowCount()), 0)});
                document->setCurrentMap(document->mapModel.records.value(0));
                what = QStringLiteral("remove a map");
            }
            if (which != 0 && !what.isEmpty())
                project.enter(state);
        }
        // A message box: a step that left a second map viewer or web map
        // out cannot be undone to what was before it, and a panel's
        // warning changed nothing the histories know of. The walk goes on
        // from here.
        bool told = false;
        for (qsizetype call = callsBefore; call < services.calls.size(); ++call) {
            if (services.calls.at(call).kind != QLatin1String("message"))
                continue;
            what += QStringLiteral(" (told: %1)").arg(services.calls.at(call).text);
            told = true;
        }
        services.colorAnswers.clear();
        services.fontAnswers.clear();
        if (told || (kind >= 97 && !what.isEmpty()))
            rebase();
        else if (outsideHistory || resized)
            newSegment();
        history.note(project.stacks());
        if (!what.isEmpty())
            log << QStringLiteral("%1: %2").arg(step).arg(what);
        if (outsideHistory && kind < 84 && pick(8) == 0) {
            const QString problem = saveReopenSave();
            QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\nafter\n") + trailText()));
        }
    }
    const QString trail = trailText();
    scene->clearSelection();
    scene->panoPlayer->StopAutoPan();
    scene->mapPlayer->StopAutoPan();

    const QStringList unlisted = project.unlistedItemsOnStage();
    QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(QLatin1Char('\n')) + QStringLiteral("\nafter\n") + trail));
    const QStringList named = project.nameAndKindProblems();
    QVERIFY2(named.isEmpty(), qPrintable(named.join(QLatin1Char('\n')) + QStringLiteral("\nafter\n") + trail));
    QVERIFY2(idlePaints(view) == 0, qPrintable(trail));

    // The last segment's steps undone give its first file back; redone,
    // the last.
    const QString problem = checkSegment();
    QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral("\nafter\n") + trail));
    const QString reopened = saveReopenSave();
    QVERIFY2(reopened.isEmpty(), qPrintable(reopened));
    qInfo("%d segments, %d steps undone and redone in their checks", segments + 1, checkedSteps);
}

QTEST_MAIN(TestEditWalk)
#include "tst_editwalk.moc"
