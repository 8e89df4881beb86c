// The gallery: every dialog, dock, property panel, menu and kind of message
// box as the author sees it, and the main window in each of the program's
// states, saved as pictures under the build folder (gallery/ there) on every
// run. It runs on an X server of its own, a 1280 x 720 screen and again a
// 1024 x 600 one (CTest starts it under xvfb-run for each, and names the
// folder of each run's pictures), where floating docks draw their own title
// bars as they do under a window manager, at a desktop font of 9 points, and
// once more at 12 (CTest's tst_gallery_12pt, pictures in gallery-12pt/), at
// 12 on the small screen (tst_gallery_1024x600_12pt), at 11, at 16 on the
// small screen, and on a 1366 x 768 screen scaled to 150 %
// (tst_gallery_150pct), where every picture has one and a half pixels for
// each of the widgets': the checks read a widget's area in the pixels the
// picture has for it. Each run draws in the family SKYLOOM_GALLERY_FAMILY
// names: DejaVu Sans, and Noto Sans at 9 points, at 16 on the small screen
// and at 150 % (tst_gallery_noto, tst_gallery_1024x600_16pt_noto and
// tst_gallery_150pct_noto).
// CTest's tst_gallery_dark runs it under a dark desktop colour scheme
// (pictures in gallery-dark/), and tst_gallery_gtkdark under a dark GTK
// theme through Qt's GTK platform theme (gallery-gtkdark/), whose colours
// the program's own palette replaces.
// What it checks, on every picture:
// - contrast: a text's colour against the ground painted behind it, taken
//   from the picture, at least 4.5:1, or 3:1 for disabled text; the same for
//   the header sections and rows of lists and trees, the text inside
//   rich-text editors and the title bars of floating docks, active and
//   inactive, the menu bar's titles and tool tips;
// - icons and check indicators: an icon-only button's picture, a check
//   box's box and its mark (in lists too), the pictures of a maximised
//   project window's buttons in the menu bar, and a scroll bar's handle and
//   arrows at least 3:1 against their ground;
// - size: no window larger than the area its screen leaves for windows, and
//   the main window's docks and status bar on the screen; a message naming
//   many files counts them and shows each, in its text or its list;
// - clipping: a caption's text fits the room its widget gives it (a check
//   box's and radio button's indicator counted), numbers in fields too, a
//   dock's title and a tab's caption too, and a new item's name in its
//   panel; no text is taller than the widget that shows it;
// - room: a one-line caption's text keeps two pixels clear of the control
//   beside it on its row and of the frame of its group, and a group's
//   title stays inside its frame;
// - a field shows the start of its value, not its end (paths aside, whose
//   end names the file);
// - reach: every enabled input lies inside its window, or the scroll areas
//   that hold it scroll it there (a panel's inside the property dock where
//   the main window puts it);
// - no blank button: every push and tool button shows a text or an icon;
// - every titled group box draws its frame;
// - every scroll bar has the one look, and none is shown with nothing to
//   scroll;
// - with an item selected, a panel leaves no read-only field empty;
// - buttons stay readable hovered and pressed;
// - on the screen, no floating dock covers the stage, the timeline or
//   another floating dock;
// - in the tour timeline, the layer's row holds its name whole;
// - on the stage, every text area's text readable on its ground, no item
//   under the lock button and the loading bar inside the stage;
// - a one-line caption stands on the middle of the row of the field beside
//   it;
// - the action list's menu levels draw their frames and stand apart;
// - every drop-down list readable, its current row and the row under the
//   pointer too;
// - Qt's font dialog shows several rows in each of its lists;
// - Qt's colour, font and file dialogs, opened from each picker and list
//   that opens them, and the hint editor from each panel, readable as any
//   other window;
// - a tour on the timeline, playing and stopped after each edit state,
//   shows the panorama as its viewer draws it and no editing hint;
// - a web map whose engine cannot start says why, over the whole map.
// Every tab of a tab widget and every page of a tool box is looked at.
// Style sheets Qt cannot read are reported as well: their warnings fail the
// run.
#include "actions/lxaction.h"
#include "actions/lxactpopupimage.h"
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/programstyle.h"
#include "app/recentfilesmenu.h"
#include "app/startpagedlg.h"
#include "app/updatedlg.h"
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "browser/lxpopwndwidget.h"
#include "browser/lxtourwidget.h"
#include "browser/panoramalisttipsdlg.h"
#include "browser/projectcreatorwizard.h"
#include "browser/resourcedockwidget.h"
#include "buildpaths.h"
#include "document/atomicwrite.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "document/uiservices.h"
#include "document/userpreferences.h"
#include "fakewebmappage.h"
#include "items/itemkind.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "mainwindowfixture.h"
#include "panels/actmenu.h"
#include "panels/lxactwidget.h"
#include "panels/squaredctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "publish/pubsetdlg.h"
#include "stage/dataselectqmenu.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "refusedsystemcalls.h"
#include "testsupport.h"
#include "viewer/layereditor.h"
#include "viewer/lxplayer.h"
#include "viewer/timelinewidget.h"
#include "widgets/buttonitem.h"
#include "widgets/flashitem.h"
#include "widgets/gmap2.h"
#include "widgets/imageitem.h"
#include "widgets/textareaitem.h"
#include "widgets/videoitem.h"
#include "widgets/webengine.h"
#include "workwait.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontDialog>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// Where the pictures go: the folder CTest names for the run, or the build's
// gallery folder.
QString galleryFolder()
{
    return qEnvironmentVariable("SKYLOOM_GALLERY_DIR", QStringLiteral(SKYLOOM_GALLERY_DIR));
}

// The folder the run writes its pictures into: one of its own beside the
// gallery folder, put in that one's place as the run ends, so that two runs
// at once (the suite run twice from one build folder) never clear or write
// into each other's. Made as the run starts.
QString &runPictures()
{
    static QString folder;
    return folder;
}

// Puts the run's pictures in the gallery folder's place, whole: the last run
// to end leaves its own there. False when they could not be put there.
bool putPicturesInPlace(const QString &run, const QString &folder)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The earlier run's pictures go aside, and with the folder they were
        // put in; another run may put its own in place meanwhile.
        const QTemporaryDir aside(folder + QStringLiteral(".earlier-XXXXXX"));
        if (!aside.isValid())
            return false;
        QDir().rename(folder, aside.filePath(QStringLiteral("pictures")));
        if (QDir().rename(run, folder))
            return true;
    }
    return false;
}

// Style sheet warnings heard while the test runs.
QStringList styleWarnings;
QtMessageHandler previousHandler = nullptr;

void listenForStyleWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("parse")) || message.contains(QLatin1String("Specified color"))
        || message.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
        styleWarnings << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

// The desktop font's size in points: 9, or the size SKYLOOM_GALLERY_POINTS
// names (a desktop set to larger text).
int desktopPoints()
{
    const int asked = qEnvironmentVariableIntValue("SKYLOOM_GALLERY_POINTS");
    return asked > 0 ? asked : 9;
}

// The desktop font's family: the one SKYLOOM_GALLERY_FAMILY names, so that a
// run draws in the family it means to test whatever the machine's sans font
// is, or that sans font when it names none (for trying one by hand).
QString desktopFamily()
{
    const QString asked = qEnvironmentVariable("SKYLOOM_GALLERY_FAMILY");
    return asked.isEmpty() ? QStringLiteral("Sans Serif") : asked;
}

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString figure(double ratio)
{
    return QString::number(ratio, 'f', 2);
}

// The pixels of the picture that show the area, given as the widgets give
// it: on a scaled screen a widget's pixel is drawn as one and a half pixels,
// or two, of the picture grabbed. The pixels wholly inside the area (a
// neighbour's ink blended into an edge pixel is not the area's), or, for
// what is to be left out, every pixel the area touches.
QRect pixelsOf(const QImage &shot, const QRect &area, bool touched = false)
{
    const qreal ratio = shot.devicePixelRatio();
    if (ratio == 1.0 || area.isEmpty())
        return area;
    const QRectF scaled(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio);
    if (touched)
        return scaled.toAlignedRect();
    const int left = int(std::ceil(scaled.left() - 1e-6));
    const int top = int(std::ceil(scaled.top() - 1e-6));
    return QRect(QPoint(left, top), QPoint(int(std::floor(scaled.right() + 1e-6)) - 1,
                                           int(std::floor(scaled.bottom() + 1e-6)) - 1));
}

// The whole picture, in the widgets' pixels.
QRect areaOf(const QImage &shot)
{
    return QRect(QPoint(0, 0), shot.deviceIndependentSize().toSize());
}

// The colour of the picture at a point given in the widgets' pixels: the
// pixel at its middle.
QRgb pixelAt(const QImage &shot, const QPoint &point)
{
    const qreal ratio = shot.devicePixelRatio();
    return shot.pixel(int((point.x() + 0.5) * ratio), int((point.y() + 0.5) * ratio));
}

// The colour painted most often in the area of the picture, the part
// left out aside, and the text's ink when it is named.
QColor groundOf(const QImage &shot, const QRect &area, const QRect &leftOut = QRect(),
               const QColor &notInk = QColor())
{
    const QRect inside = pixelsOf(shot, area).intersected(shot.rect());
    const QRect out = pixelsOf(shot, leftOut, true);
    // The text's own colour, to within a step of rounding.
    const auto isInk = [&notInk](QRgb pixel) {
        return notInk.isValid() && std::abs(qRed(pixel) - notInk.red()) <= 2
               && std::abs(qGreen(pixel) - notInk.green()) <= 2 && std::abs(qBlue(pixel) - notInk.blue()) <= 2;
    };
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!out.contains(x, y) && !isInk(line[x]))
                ++counts[line[x] | 0xff000000u];
        }
    }
    QRgb best = 0xff000000u;
    int most = -1;
    for (const auto &[rgb, count] : counts) {
        if (count > most) {
            most = count;
            best = rgb;
        }
    }
    return QColor::fromRgb(best);
}

// The colour of the area, the part left out aside, that is as light as
// many of its pixels are lighter as darker.
QColor middleOf(const QImage &shot, const QRect &area, const QRect &leftOut)
{
    const QRect inside = pixelsOf(shot, area).intersected(shot.rect());
    const QRect out = pixelsOf(shot, leftOut, true);
    std::vector<QRgb> pixels;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!out.contains(x, y))
                pixels.push_back(line[x] | 0xff000000u);
        }
    }
    if (pixels.empty())
        return QColor(Qt::black);
    const auto middle = pixels.begin() + pixels.size() / 2;
    std::nth_element(pixels.begin(), middle, pixels.end(), [](QRgb a, QRgb b) {
        return luminance(QColor::fromRgb(a)) < luminance(QColor::fromRgb(b));
    });
    return QColor::fromRgb(*middle);
}

// The ink the text was painted in: the pixel of the area that stands out
// most from the ground (a glyph's stem carries the full colour).
QColor inkOf(const QImage &shot, const QRect &area, const QColor &ground)
{
    const QRect inside = pixelsOf(shot, area).intersected(shot.rect());
    QColor best = ground;
    double most = 1.0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = QColor::fromRgb(line[x]);
            const double ratio = contrast(pixel, ground);
            if (ratio > most) {
                most = ratio;
                best = pixel;
            }
        }
    }
    return best;
}

// The colour most of a mark is drawn in: the commonest colour of the area
// that stands apart from the ground (a face's shading does not), so that a
// few stray bright dots do not pass for the mark; the ground when nothing
// stands apart.
QColor bodyOf(const QImage &shot, const QRect &area, const QColor &ground)
{
    const QRect inside = pixelsOf(shot, area).intersected(shot.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (contrast(QColor::fromRgb(line[x]), ground) >= 1.2)
                ++counts[line[x] | 0xff000000u];
        }
    }
    QColor best = ground;
    int most = 0;
    for (const auto &[rgb, count] : counts) {
        if (count > most) {
            most = count;
            best = QColor::fromRgb(rgb);
        }
    }
    return best;
}

// A translucent ink over its ground.
QColor over(const QColor &ink, const QColor &ground)
{
    const double a = ink.alphaF();
    return QColor::fromRgbF(ink.redF() * a + ground.redF() * (1 - a), ink.greenF() * a + ground.greenF() * (1 - a),
                            ink.blueF() * a + ground.blueF() * (1 - a));
}

QString plainText(const QString &text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

int advance(const QWidget *widget, const QString &text)
{
    return QFontMetrics(widget->font()).size(Qt::TextShowMnemonic, text).width();
}

QString nameOf(const QWidget *widget)
{
    QString name = widget->objectName();
    // A tool bar's buttons are known by their actions.
    if (auto *tool = qobject_cast<const QToolButton *>(widget); name.isEmpty() && tool && tool->defaultAction())
        name = tool->defaultAction()->objectName().isEmpty() ? QStringLiteral("\"%1\"").arg(tool->defaultAction()->toolTip())
                                                             : tool->defaultAction()->objectName();
    if (name.isEmpty())
        name = QStringLiteral("(unnamed)");
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), name);
}

// Where a widget stands: its class and name, and those of every widget
// that holds it, through its window to the window's parent. A dialog the
// program opens takes the look of the widgets around its parent.
QString placeOf(const QWidget *widget)
{
    QStringList chain;
    for (; widget; widget = widget->parentWidget())
        chain << QStringLiteral("%1:%2").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
    return chain.join(QLatin1Char('/'));
}

bool isNumber(const QString &text)
{
    bool number = false;
    text.trimmed().toDouble(&number);
    return number;
}

// A file or folder path, whose end (the file's name) is what a field shows
// best.
bool isPath(const QString &text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

// The protected style options of Qt's widgets, taken as the widgets take
// them themselves.
struct DockOption : QDockWidget
{
    using QDockWidget::initStyleOption;
};
struct ScrollBarOption : QScrollBar
{
    using QScrollBar::initStyleOption;
};
struct ItemViewOption : QAbstractItemView
{
    using QAbstractItemView::initViewItemOption;
};
struct TabBarOption : QTabBar
{
    using QTabBar::initStyleOption;
};

QStyleOptionDockWidget dockTitleOption(const QDockWidget *dock)
{
    QStyleOptionDockWidget option;
    void (QDockWidget::*init)(QStyleOptionDockWidget *) const = &DockOption::initStyleOption;
    (dock->*init)(&option);
    return option;
}

QStyleOptionSlider scrollBarOption(const QScrollBar *bar)
{
    QStyleOptionSlider option;
    void (QScrollBar::*init)(QStyleOptionSlider *) const = &ScrollBarOption::initStyleOption;
    (bar->*init)(&option);
    return option;
}

QStyleOptionTab tabOption(const QTabBar *bar, int index)
{
    QStyleOptionTab option;
    void (QTabBar::*init)(QStyleOptionTab *, int) const = &TabBarOption::initStyleOption;
    (bar->*init)(&option, index);
    return option;
}

QStyleOptionViewItem itemOption(const QAbstractItemView *view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    void (QAbstractItemView::*init)(QStyleOptionViewItem *) const = &ItemViewOption::initViewItemOption;
    (view->*init)(&option);
    option.rect = view->visualRect(index);
    option.index = index;
    option.text = index.data(Qt::DisplayRole).toString();
    if (!option.text.isEmpty())
        option.features |= QStyleOptionViewItem::HasDisplay;
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid() && !decoration.isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = qvariant_cast<QIcon>(decoration);
    }
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = static_cast<Qt::CheckState>(check.toInt());
    }
    return option;
}

// What a widget shows as text: the text, where it is drawn, and how much
// room it has (or -1 when it scrolls or is sized to its text); the line's
// box (the text is centred in it, or put at its top or bottom) and where
// its ink may show.
struct ShownText
{
    QString text;
    QRect area;
    int needed = 0;
    int room = -1;
    QRect line;
    QRect clip;
    Qt::Alignment vertical = Qt::AlignVCenter;
    bool lineEdit = false;
};

bool shownText(QWidget *widget, ShownText &shown)
{
    QStyle *style = widget->style();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return false;
        shown.text = plainText(label->text(), label->textFormat());
        if (shown.text.trimmed().isEmpty())
            return false;
        QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                   -label->margin());
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        area.adjust(indent, 0, -indent, 0);
        shown.area = area;
        if (label->wordWrap()) {
            const QRect wrapped = QFontMetrics(label->font())
                                      .boundingRect(QRect(0, 0, area.width(), 100000),
                                                    Qt::TextWordWrap | Qt::TextShowMnemonic, shown.text);
            shown.needed = wrapped.height() > area.height() ? area.width() + 1 : wrapped.width();
        } else {
            shown.needed = advance(label, shown.text);
            if (!shown.text.contains(QLatin1Char('\n'))) {
                shown.line = area;
                shown.clip = label->rect();
                shown.vertical = label->alignment() & Qt::AlignVertical_Mask;
            }
        }
        shown.room = area.width();
        return true;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        shown.text = edit->displayText();
        if (shown.text.isEmpty())
            return false;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        QRect area = style->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QMargins margins = edit->textMargins();
        area = area.marginsRemoved(margins);
        shown.line = area;
        shown.clip = area;
        shown.vertical = edit->alignment() & Qt::AlignVertical_Mask;
        shown.lineEdit = true;
        area.adjust(2, 0, -2, 0);
        shown.area = area;
        shown.needed = advance(edit, shown.text);
        // Free text and paths scroll; a number must be seen whole.
        if (isNumber(shown.text))
            shown.room = area.width();
        return true;
    }
    if (auto *check = qobject_cast<QCheckBox *>(widget); check || qobject_cast<QRadioButton *>(widget)) {
        auto *button = static_cast<QAbstractButton *>(widget);
        if (button->text().isEmpty())
            return false;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        shown.area = style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                           &option, button);
        shown.text = button->text();
        shown.needed = advance(button, shown.text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        shown.room = shown.area.width();
        shown.line = shown.area;
        shown.clip = button->rect();
        return true;
    }
    if (auto *push = qobject_cast<QPushButton *>(widget)) {
        if (push->text().isEmpty())
            return false;
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        shown.area = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        shown.text = push->text();
        shown.needed = advance(push, shown.text) + (push->icon().isNull() ? 0 : push->iconSize().width() + 4);
        shown.room = shown.area.width();
        shown.line = shown.area;
        shown.clip = push->rect();
        return true;
    }
    if (auto *tool = qobject_cast<QToolButton *>(widget)) {
        if (tool->text().isEmpty() || (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()))
            return false;
        shown.area = tool->contentsRect().adjusted(3, 3, -3, -3);
        shown.text = tool->text();
        shown.needed = advance(tool, shown.text);
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            shown.needed += tool->iconSize().width() + 4;
        shown.room = tool->toolButtonStyle() == Qt::ToolButtonTextOnly || tool->icon().isNull()
                         || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon
                         ? shown.area.width()
                         : -1;
        if (tool->toolButtonStyle() != Qt::ToolButtonTextUnderIcon) {
            shown.line = shown.area;
            shown.clip = tool->rect();
        }
        return true;
    }
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        if (box->title().isEmpty())
            return false;
        const QRect title = TestSupport::groupTitleRect(box);
        shown.area = title;
        shown.text = box->title();
        shown.needed = advance(box, shown.text);
        shown.room = std::min(title.right(), box->width() - 1) - std::max(title.left(), 0) + 1;
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->inherits("QToolBoxButton")) {
        // A tool box's page tab: its caption across its whole width.
        if (button->text().isEmpty())
            return false;
        shown.text = button->text();
        shown.area = button->rect().adjusted(2, 1, -2, -1);
        shown.needed = advance(button, shown.text);
        shown.room = shown.area.width();
        shown.line = shown.area;
        shown.clip = button->rect();
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        if (combo->isEditable() || combo->currentText().isEmpty())
            return false;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = combo->currentText();
        option.currentIcon = combo->itemIcon(combo->currentIndex());
        option.iconSize = combo->iconSize();
        option.frame = combo->hasFrame();
        shown.area = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        shown.text = combo->currentText();
        shown.needed = advance(combo, shown.text)
                       + (option.currentIcon.isNull() ? 0 : combo->iconSize().width() + 4);
        shown.room = shown.area.width();
        shown.line = shown.area;
        shown.clip = combo->rect();
        return true;
    }
    return false;
}

// Where the ink of a one-line text falls outside the part of the widget
// that shows it: a description, or empty text when it all shows.
QString cutRows(const QWidget *widget, const ShownText &shown)
{
    if (shown.line.isEmpty() || shown.clip.isEmpty())
        return QString();
    const QFontMetrics metrics(widget->font());
    QString text = shown.text;
    text.remove(QLatin1Char('&'));
    int height = metrics.height();
    double top = 0;
    if (shown.lineEdit) {
        // As the line edit lays out its line.
        height = std::max(metrics.boundingRect(text).height(), metrics.height());
        top = shown.vertical == Qt::AlignTop      ? shown.line.top() + 1
              : shown.vertical == Qt::AlignBottom ? shown.line.bottom() + 1 - height - 1
                                                  : shown.line.top() + std::floor((shown.line.height() - height + 1) / 2.0);
    } else {
        top = shown.vertical == Qt::AlignTop      ? shown.line.top()
              : shown.vertical == Qt::AlignBottom ? shown.line.bottom() + 1 - height
                                                  : shown.line.top() + std::floor((shown.line.height() - height) / 2.0);
    }
    const QRect ink = metrics.tightBoundingRect(text);
    const int baseline = int(top) + metrics.ascent();
    const int inkTop = baseline + ink.top();
    const int inkBottom = baseline + ink.bottom();
    if (inkTop >= shown.clip.top() && inkBottom <= shown.clip.bottom())
        return QString();
    return QStringLiteral("its text's ink spans rows %1 to %2, the widget shows rows %3 to %4")
        .arg(inkTop)
        .arg(inkBottom)
        .arg(shown.clip.top())
        .arg(shown.clip.bottom());
}

bool isInput(QWidget *widget)
{
    if (qobject_cast<QScrollBar *>(widget))
        return false;
    if (qobject_cast<QLineEdit *>(widget)) {
        QWidget *parent = widget->parentWidget();
        return !qobject_cast<QAbstractSpinBox *>(parent) && !qobject_cast<QComboBox *>(parent);
    }
    return qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
           || qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QAbstractSlider *>(widget)
           || qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget);
}

// A button the author can press that shows nothing.
bool isBlank(QAbstractButton *button)
{
    if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
        return false;
    if (!button->isEnabled())
        return false;
    // The anchor chooser's cells: their place in the grid is what they show.
    if (qobject_cast<SquaredCtrl *>(button->parentWidget()))
        return false;
    if (!button->text().trimmed().isEmpty())
        return false;
    if (auto *tool = qobject_cast<QToolButton *>(button); tool && tool->arrowType() != Qt::NoArrow)
        return false;
    const QIcon icon = button->icon();
    const QSize size = button->iconSize().isValid() ? button->iconSize() : QSize(16, 16);
    if (!icon.isNull() && !icon.pixmap(size).isNull())
        return false;
    // A picture given by a style sheet, the button's own or its window's.
    for (const QWidget *holder = button; holder; holder = holder->parentWidget()) {
        const QString sheet = holder->styleSheet();
        if (holder == button ? sheet.contains(QLatin1String("image"))
                             : sheet.contains(QLatin1Char('#') + button->objectName())
                                   && sheet.contains(QLatin1String("image")))
            return false;
    }
    return true;
}

// A button that shows a picture and no text, whose picture is all it says.
bool showsOnlyIcon(const QAbstractButton *button)
{
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button))
        return false;
    if (button->icon().isNull())
        return false;
    // A colour picker's face is the colour chosen, whatever it is.
    if (button->inherits("QColorPickerCtrl"))
        return false;
    if (auto *tool = qobject_cast<const QToolButton *>(button))
        return tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->text().isEmpty();
    return button->text().trimmed().isEmpty();
}

// The buttons of a window a pointer can hover and press.
QList<QAbstractButton *> pressableButtons(QWidget *window)
{
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->window() == window->window() && button->isVisible() && button->isEnabled()
            && !qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button)
            && !qobject_cast<SquaredCtrl *>(button->parentWidget()))
            buttons << button;
    }
    return buttons;
}

class Gallery
{
public:
    // Saves the window's picture as <name>.png and checks what it shows;
    // then the same with its buttons hovered and pressed, and every other
    // tab and tool-box page of the window.
    // reach: where inputs must lie, in the window's coordinates (its whole
    // rectangle when empty).
    void look(const QString &name, QWidget *window, QRect reach = QRect())
    {
        lookOnce(name, window, reach);
        lookAtButtonStates(name, window);
        lookAtDropDownLists(name, window);
        lookAtDialogsOpenedFrom(name, window);
        lookAtOtherPages(name, window, reach);
    }

    // The window as it is: no other page, no other state of its buttons.
    void lookOnce(const QString &name, QWidget *window, QRect reach = QRect())
    {
        const QImage shot = shotOf(window);
        save(name, shot);
        checkFitsScreen(name, window);
        if (reach.isEmpty())
            reach = window->rect();
        for (QWidget *widget : shownWidgets(window))
            checkWidget(name, window, shot, widget, reach);
    }

    // The menu as it opens: every entry named, each readable on its ground.
    void lookAtMenu(const QString &name, QMenu *menu)
    {
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu, workWaitMs));
        const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        save(name, shot);
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            if (action->text().isEmpty()) {
                failures << QStringLiteral("%1: entry %2 has no text").arg(name, action->objectName());
                continue;
            }
            const QRect area = menu->actionGeometry(action);
            const QColor ground = groundOf(shot, area);
            checkContrast(name, QStringLiteral("entry \"%1\"").arg(action->text()), inkOf(shot, area, ground),
                          ground, action->isEnabled());
        }
        menu->close();
    }

    // A dialog of Qt's the desktop shows in a window of its own, out of the
    // program's look and the gallery's sight: a finding, and the dialog is
    // closed.
    bool shownByDesktop(QWidget *dialog)
    {
        if (!dialog->testAttribute(Qt::WA_DontShowOnScreen))
            return false;
        failures << QStringLiteral("%1 \"%2\": the desktop shows a dialog of its own in its place")
                        .arg(QLatin1String(dialog->metaObject()->className()), dialog->windowTitle());
        if (auto *shown = qobject_cast<QDialog *>(dialog))
            shown->reject();
        else
            dialog->close();
        return true;
    }

    // The titles of a menu bar, each readable on the bar's ground (a
    // disabled menu's 3:1), the one of an open menu on the ground it is
    // drawn on then.
    void checkMenuBarTitles(const QString &name, const QImage &shot, QMenuBar *bar, const QPoint &corner)
    {
        for (QAction *title : bar->actions()) {
            const QRect area = bar->actionGeometry(title).translated(corner);
            if (!title->isVisible() || title->isSeparator() || area.isEmpty())
                continue;
            const QColor ground = groundOf(shot, area);
            checkContrast(name, QStringLiteral("menu bar title \"%1\"").arg(title->text().remove(QLatin1Char('&'))),
                          inkOf(shot, area, ground), ground, title->isEnabled());
        }
    }

    // The tool tip the widget shows when the pointer rests on it, looked at
    // as any window; false when it shows none. The pointer is put back out
    // of the way after.
    bool lookAtToolTip(const QString &name, QWidget *widget)
    {
        const QPoint middle = widget->mapToGlobal(widget->rect().center());
        const QPoint away = QCursor::pos();
        QCursor::setPos(middle);
        QTest::qWait(50);
        QHelpEvent rest(QEvent::ToolTip, widget->mapFromGlobal(middle), middle);
        QApplication::sendEvent(widget, &rest);
        // Qt closes a tip at a touch, and deletes it: held so that a gone
        // one is seen gone.
        QPointer<QWidget> tip;
        const auto shownTip = [&tip] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->inherits("QTipLabel") && window->isVisible())
                    tip = window;
            }
            return tip && tip->windowHandle() && tip->windowHandle()->isExposed();
        };
        // It may fade in.
        const bool shown = QTest::qWaitFor(shownTip, workWaitMs);
        if (shown)
            lookOnce(name, tip);
        QToolTip::hideText();
        QCursor::setPos(away);
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, workWaitMs))
            failures << QStringLiteral("%1: the tool tip does not hide").arg(name);
        return shown;
    }

    // Every drop-down list of the window's combo boxes, each from its place
    // once, as it opens: every row readable on its ground, the current one
    // (drawn selected) and the one under the pointer among them.
    void lookAtDropDownLists(const QString &name, QWidget *window)
    {
        for (QComboBox *combo : window->findChildren<QComboBox *>()) {
            if (combo->window() != window->window() || !combo->isVisible() || !combo->isEnabled()
                || combo->count() == 0 || m_droppedDown.contains(placeOf(combo)))
                continue;
            m_droppedDown.insert(placeOf(combo));
            const QString shown = QStringLiteral("%1 - list of %2").arg(name, nameOf(combo));
            combo->showPopup();
            QAbstractItemView *view = combo->view();
            if (!QTest::qWaitForWindowExposed(view->window(), workWaitMs)) {
                failures << QStringLiteral("%1: the list does not open").arg(shown);
                combo->hidePopup();
                continue;
            }
            checkDropDownRows(shown, combo);
            // The pointer on another row than the current one.
            const QModelIndex other =
                combo->model()->index(combo->currentIndex() == 0 && combo->count() > 1 ? 1 : 0,
                                      combo->modelColumn(), combo->rootModelIndex());
            const QPoint onRow = view->visualRect(other).center();
            QMouseEvent move(QEvent::MouseMove, onRow, view->viewport()->mapToGlobal(onRow), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
            QCoreApplication::processEvents();
            if (view->currentIndex() != other)
                failures << QStringLiteral("%1: the row under the pointer is not the one to be chosen").arg(shown);
            checkDropDownRows(shown + QStringLiteral(" under the pointer"), combo);
            combo->hidePopup();
            QCoreApplication::processEvents();
        }
    }

    void checkDropDownRows(const QString &name, QComboBox *combo)
    {
        QAbstractItemView *view = combo->view();
        QWidget *popup = view->window();
        QWidget *viewport = view->viewport();
        const QImage shot = popup->grab().toImage().convertToFormat(QImage::Format_RGB32);
        save(name, shot);
        const QModelIndex current = view->currentIndex();
        for (int row = 0; row < combo->count(); ++row) {
            const QModelIndex index = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
            const QRect cell = view->visualRect(index).intersected(viewport->rect());
            if (cell.height() < 4 || index.data().toString().trimmed().isEmpty())
                continue;
            const QRect area(viewport->mapTo(popup, cell.topLeft()), cell.size());
            const QColor ground = groundOf(shot, area);
            const QString what = QStringLiteral("the row \"%1\"%2 of the list of %3")
                                     .arg(index.data().toString().left(40),
                                          index == current ? QStringLiteral(" (current)") : QString(),
                                          nameOf(combo));
            checkContrast(name, what, inkOf(shot, area, ground), ground,
                          (index.flags() & Qt::ItemIsEnabled) != 0);
        }
    }

    // The dialogs the window opens to choose a value, each from its place
    // once: Qt's colour, font and file dialogs of the pickers, as the program
    // shows them (not the tests' stand-ins), the hint editor, and the
    // dialogs of an action list's new actions; each looked at as the author
    // sees it, then cancelled.
    void lookAtDialogsOpenedFrom(const QString &name, QWidget *window)
    {
        struct Opener
        {
            QString what;
            std::function<void()> open;
            bool disabledInk = false;
        };
        QList<Opener> openers;
        const auto firstTime = [this](const QString &place) {
            if (m_openedFrom.contains(place))
                return false;
            m_openedFrom.insert(place);
            return true;
        };
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->window() != window->window() || !button->isVisible() || !button->isEnabled())
                continue;
            const QWidget *holder = button->parentWidget();
            QString what;
            if (button->inherits("QColorPickerCtrl"))
                what = QStringLiteral("colour dialog");
            else if (button->inherits("QFontPickerCtrl"))
                what = QStringLiteral("font dialog");
            else if ((button->objectName() == QLatin1String("pBrowseBtn") && holder
                      && (holder->inherits("QFilePickerCtrl") || holder->inherits("QDirPickerCtrl")))
                     || button->objectName() == QLatin1String("SelectFilePath"))
                what = QStringLiteral("file dialog");
            else if (button->toolTip() == QLatin1String("Edit the hint"))
                what = QStringLiteral("hint editor");
            if (!what.isEmpty() && firstTime(placeOf(button)))
                openers.append({QStringLiteral("%1 of %2").arg(what, nameOf(button)), [button] { button->click(); }});
        }
        for (LxActWidget *actions : window->findChildren<LxActWidget *>()) {
            if (actions->window() != window->window() || !actions->isVisible() || !firstTime(placeOf(actions)))
                continue;
            ActMenu *menu = actions->actionMenu();
            for (const char *entry : {"switchScene", "ShowPopupWindow", "ExecuteScript", "PlaySound"}) {
                for (QAction *action : menu->findChildren<QAction *>()) {
                    if (action->text() == QLatin1String(entry))
                        openers.append({QStringLiteral("%1 dialog of %2").arg(QLatin1String(entry), nameOf(actions)),
                                        [action] { action->trigger(); }, true});
                }
            }
            openers.append({QStringLiteral("popup image dialog of %1").arg(nameOf(actions)),
                            [menu] {
                                LxActPopupImage image;
                                menu->editAction(&image, LxAction::KindPopImage);
                            },
                            true});
        }
        for (const Opener &opener : std::as_const(openers)) {
            const QString shown = QStringLiteral("%1 - %2").arg(name, opener.what);
            UiServices *standIns = UiServices::install(nullptr);
            const bool opened = TestSupport::whileModal(
                [&](QWidget *dialog) {
                    if (shownByDesktop(dialog))
                        return;
                    QVERIFY(QTest::qWaitForWindowExposed(dialog, workWaitMs));
                    look(shown, dialog);
                    if (qobject_cast<QFontDialog *>(dialog))
                        checkListRows(shown, dialog);
                    if (opener.disabledInk)
                        checkDisabledInk(shown, dialog, QColor(118, 116, 108));
                    if (auto *shownDialog = qobject_cast<QDialog *>(dialog); shownDialog && dialog->isVisible())
                        shownDialog->reject();
                    else if (dialog->isVisible())
                        dialog->close();
                },
                opener.open);
            UiServices::install(standIns);
            if (!opened)
                failures << QStringLiteral("%1: no dialog opened").arg(shown);
        }
    }

    // A floating dock as the author sees it, with its title bar, while it is
    // the active window and while another one is.
    // whole: its pages and its buttons' states too.
    void lookAtFloatingDock(const QString &name, QDockWidget *dock, QWidget *otherWindow, bool whole = true)
    {
        for (const bool active : {true, false}) {
            QWidget *activated = active ? static_cast<QWidget *>(dock) : otherWindow;
            activated->activateWindow();
            QApplication::setActiveWindow(activated);
            QTRY_COMPARE_WITH_TIMEOUT(dock->isActiveWindow(), active, workWaitMs);
            const QString shown = name + (active ? QString() : QStringLiteral(" inactive"));
            if (active && whole)
                look(shown, dock);
            else
                lookOnce(shown, dock, QRect());
        }
    }

    // Disabled text of the window drawn in the hue of the given colour, at
    // least 3:1 against the ground painted behind the widget while the
    // window is disabled (dark inks lose a few degrees of hue to rounding).
    void checkDisabledInk(const QString &name, QWidget *window, const QColor &hueOf)
    {
        window->setEnabled(false);
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        window->setEnabled(true);
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        for (QWidget *widget : std::as_const(widgets)) {
            if (!widget->isVisible()
                || !(qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)
                     || qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractItemView *>(widget)
                     || qobject_cast<QComboBox *>(widget)))
                continue;
            const QColor ink = widget->palette().color(QPalette::Disabled, widget->foregroundRole());
            // The ground where the widget shows its text: a bevel's outline
            // may take more of the widget than any one row of its shaded
            // face, but no text stands on it.
            const QPoint corner = widget->mapTo(window, QPoint(0, 0));
            ShownText shown;
            const bool showsText = shownText(widget, shown) && !shown.area.isEmpty();
            // A button or combo box that shows no text draws no ink.
            if (!showsText && (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)))
                continue;
            const QRect area = showsText ? shown.area.translated(corner) : QRect(corner, widget->size());
            // Large text on a shaded face, a colour a row, may outnumber
            // each row's colour: the ground is what is not the text.
            const QColor ground = groundOf(shot, area, QRect(), ink);
            const int hueShift = std::abs(ink.hslHue() - hueOf.hslHue());
            const bool sameHue = ink.hslHue() >= 0 && std::min(hueShift, 360 - hueShift) <= 12;
            if (!sameHue || contrast(ink, ground) < 3.0)
                failures << QStringLiteral("%1: %2 draws disabled text in %3 (%4:1 on %5), not in the hue of %6")
                                .arg(name, nameOf(widget), ink.name(), figure(contrast(ink, ground)),
                                     ground.name(), hueOf.name());
        }
    }

    // A field that must not take typing: read-only or disabled.
    void checkNotEditable(const QString &name, QWidget *panel, const char *field)
    {
        auto *edit = panel->findChild<QLineEdit *>(QLatin1String(field));
        if (!edit)
            failures << QStringLiteral("%1: no field %2").arg(name, QLatin1String(field));
        else if (edit->isEnabled() && !edit->isReadOnly())
            failures << QStringLiteral("%1: QLineEdit %2 takes edits it drops").arg(name, QLatin1String(field));
    }

    // A field shows the whole of its value.
    void checkShowsWhole(const QString &name, QWidget *panel, const char *field)
    {
        auto *edit = panel->findChild<QLineEdit *>(QLatin1String(field));
        ShownText shown;
        if (edit && edit->isVisible() && shownText(edit, shown) && shown.needed > shown.area.width())
            failures << QStringLiteral("%1: %2 \"%3\" cut: needs %4 px, has %5")
                            .arg(name, nameOf(edit), shown.text)
                            .arg(shown.needed)
                            .arg(shown.area.width());
    }

    // With an item selected, a field that only shows a value shows one.
    void checkShownFieldsFilled(const QString &name, QWidget *panel)
    {
        for (QLineEdit *edit : panel->findChildren<QLineEdit *>()) {
            QWidget *parent = edit->parentWidget();
            if (!edit->isVisible() || !edit->isReadOnly() || !edit->text().isEmpty()
                || qobject_cast<QAbstractSpinBox *>(parent) || qobject_cast<QComboBox *>(parent))
                continue;
            failures << QStringLiteral("%1: %2 shows nothing while an item is selected").arg(name, nameOf(edit));
        }
    }

    // Every scroll bar looked at so far has the same look.
    void checkOneScrollBarLook()
    {
        if (m_scrollBarLooks.size() < 2)
            return;
        for (auto it = m_scrollBarLooks.cbegin(); it != m_scrollBarLooks.cend(); ++it) {
            QStringList where = it.value();
            where.removeDuplicates();
            failures << QStringLiteral("scroll bars: %1 in %2 of them, as in %3")
                            .arg(it.key())
                            .arg(where.size())
                            .arg(where.mid(0, 3).join(QStringLiteral("; ")));
        }
    }

    // Saves a picture taken elsewhere (a screen) under the name.
    void save(const QString &name, const QImage &shot)
    {
        const QString file = QDir(runPictures()).filePath(fileName(name));
        if (!shot.save(file))
            failures << QStringLiteral("%1: cannot write %2").arg(name, file);
    }

    QStringList failures;

private:
    static QString fileName(QString name)
    {
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        return name.toLower() + QStringLiteral(".png");
    }

    QImage shotOf(QWidget *window)
    {
        // A selection is drawn in the style's highlight pair, not in the
        // field's colours, and whether it shows depends on which window has
        // the focus when the picture is taken: the fields are read unselected.
        for (QLineEdit *edit : window->findChildren<QLineEdit *>())
            edit->deselect();
        // An editor's blinking cursor, drawn or not, is no part of its text.
        QList<QPair<QTextEdit *, int>> textEdits;
        for (QTextEdit *edit : window->findChildren<QTextEdit *>()) {
            textEdits << qMakePair(edit, edit->cursorWidth());
            edit->setCursorWidth(0);
        }
        QList<QPair<QPlainTextEdit *, int>> plainEdits;
        for (QPlainTextEdit *edit : window->findChildren<QPlainTextEdit *>()) {
            plainEdits << qMakePair(edit, edit->cursorWidth());
            edit->setCursorWidth(0);
        }
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const auto &[edit, width] : std::as_const(textEdits))
            edit->setCursorWidth(width);
        for (const auto &[edit, width] : std::as_const(plainEdits))
            edit->setCursorWidth(width);
        return shot;
    }

    QList<QWidget *> shownWidgets(QWidget *window)
    {
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        // A dock tabbed behind another is put out of sight, not hidden.
        QList<QWidget *> behind;
        for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
            if (dock != window && dock->isVisible() && !dock->isFloating() && dock->visibleRegion().isEmpty())
                behind << dock;
        }
        // So are the tab bars the main window keeps for docks it no longer
        // tabs, their scroll buttons with them.
        for (QTabBar *bar : window->findChildren<QTabBar *>()) {
            if (qobject_cast<QMainWindow *>(bar->parentWidget()) && bar->isVisible() && bar->visibleRegion().isEmpty())
                behind << bar;
        }
        QList<QWidget *> shown;
        for (QWidget *widget : std::as_const(widgets)) {
            const bool hiddenBehind = std::any_of(behind.cbegin(), behind.cend(), [widget](QWidget *dock) {
                return dock == widget || dock->isAncestorOf(widget);
            });
            if (widget->window() == window->window() && widget->isVisible() && widget->width() >= 2
                && widget->height() >= 2 && !hiddenBehind)
                shown << widget;
        }
        return shown;
    }

    // The buttons' faces, all hovered, then all pressed.
    void lookAtButtonStates(const QString &name, QWidget *window)
    {
        const QList<QAbstractButton *> buttons = pressableButtons(window);
        if (buttons.isEmpty())
            return;
        for (const bool pressed : {false, true}) {
            QList<bool> before;
            for (QAbstractButton *button : buttons) {
                before << (pressed ? button->isDown() : button->testAttribute(Qt::WA_UnderMouse));
                if (pressed)
                    button->setDown(true);
                else
                    button->setAttribute(Qt::WA_UnderMouse, true);
            }
            const QString shown = name + (pressed ? QStringLiteral(" pressed") : QStringLiteral(" hovered"));
            const QImage shot = shotOf(window);
            save(shown, shot);
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                QAbstractButton *button = buttons.at(i);
                checkFace(shown, window, shot, button);
                if (pressed)
                    button->setDown(before.at(i));
                else
                    button->setAttribute(Qt::WA_UnderMouse, before.at(i));
            }
        }
        window->update();
    }

    // Every tab and tool-box page the window does not show yet, one at a
    // time.
    void lookAtOtherPages(const QString &name, QWidget *window, const QRect &reach)
    {
        struct Pages
        {
            QWidget *holder;
            int count;
            std::function<int()> current;
            std::function<void(int)> show;
            std::function<bool(int)> offered;
            std::function<QString(int)> caption;
        };
        QList<Pages> all;
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            all.append({tabs, tabs->count(), [tabs] { return tabs->currentIndex(); },
                        [tabs](int page) { tabs->setCurrentIndex(page); },
                        [tabs](int page) { return tabs->isTabEnabled(page); },
                        [tabs](int page) { return tabs->tabText(page); }});
        }
        for (QToolBox *box : window->findChildren<QToolBox *>()) {
            all.append({box, box->count(), [box] { return box->currentIndex(); },
                        [box](int page) { box->setCurrentIndex(page); },
                        [box](int page) { return box->isItemEnabled(page); },
                        [box](int page) { return box->itemText(page); }});
        }
        for (const Pages &pages : std::as_const(all)) {
            if (pages.holder->window() != window->window() || !pages.holder->isVisible()
                || m_turning.contains(pages.holder))
                continue;
            m_turning << pages.holder;
            const int shown = pages.current();
            for (int page = 0; page < pages.count; ++page) {
                if (page == shown || !pages.offered(page))
                    continue;
                pages.show(page);
                look(QStringLiteral("%1 - %2").arg(name, pages.caption(page).remove(QLatin1Char('&'))), window,
                     reach);
            }
            pages.show(shown);
            m_turning.remove(pages.holder);
        }
    }

    // The font dialog's lists of families, styles and sizes each show
    // several rows to look along.
    void checkListRows(const QString &name, QWidget *dialog)
    {
        for (const QListView *list : dialog->findChildren<QListView *>()) {
            const int row = list->sizeHintForRow(0);
            if (row > 0 && 2 * list->viewport()->height() < 9 * row)
                failures << QStringLiteral("%1: %2 shows %3 rows, fewer than 4.5")
                                .arg(name, nameOf(list), QString::number(double(list->viewport()->height()) / row, 'f', 1));
        }
    }

    // A window no larger than the area its screen leaves for windows.
    void checkFitsScreen(const QString &name, QWidget *window)
    {
        if (!window->isWindow() || !window->screen())
            return;
        const QRect available = window->screen()->availableGeometry();
        const QSize size = window->frameGeometry().size();
        if (size.width() > available.width() || size.height() > available.height())
            failures << QStringLiteral("%1: %2 is %3 x %4 px, larger than the %5 x %6 px its screen has")
                            .arg(name, nameOf(window))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(available.width())
                            .arg(available.height());
    }

    // The text inside a rich-text editor, line by line as far as it shows
    // (the first few lines), on the ground the editor paints behind it.
    template <class Editor>
    void checkEditorText(const QString &name, QWidget *window, const QImage &shot, Editor *editor)
    {
        QWidget *viewport = editor->viewport();
        int lines = 0;
        for (QTextBlock block = editor->document()->begin(); block.isValid() && lines < 6; block = block.next()) {
            const QTextLayout *layout = block.layout();
            if (!layout || block.text().trimmed().isEmpty())
                continue;
            for (int i = 0; i < layout->lineCount() && lines < 6; ++i) {
                const QTextLine line = layout->lineAt(i);
                QTextCursor start(block);
                start.setPosition(block.position() + line.textStart());
                const QRect cursor = editor->cursorRect(start);
                const QRect whole(cursor.left(), cursor.top(), int(std::ceil(line.naturalTextWidth())),
                                  cursor.height());
                const QRect area = whole.intersected(viewport->rect());
                // A line the editor's foot cuts may show only the room above
                // its letters: the lines it shows whole are looked at.
                if (area.width() < 4 || area.height() < whole.height())
                    continue;
                ++lines;
                const QRect onWindow(viewport->mapTo(window, area.topLeft()), area.size());
                const QColor ground = groundOf(shot, onWindow);
                checkContrast(name,
                              QStringLiteral("the text of %1 \"%2\"")
                                  .arg(nameOf(editor), block.text().mid(line.textStart(), line.textLength()).left(40)),
                              inkOf(shot, onWindow, ground), ground, editor->isEnabled());
            }
        }
    }

    // The minimise, restore and close buttons a maximised project window
    // puts at the right end of the menu bar: each picture against its face.
    void checkProjectWindowButtons(const QString &name, const QImage &shot, QWidget *buttons, const QPoint &corner)
    {
        QStyleOptionComplex option;
        option.initFrom(buttons);
        option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
        const struct
        {
            QStyle::SubControl control;
            const char *what;
        } shown[] = {
            {QStyle::SC_MdiMinButton, "minimise"},
            {QStyle::SC_MdiNormalButton, "restore"},
            {QStyle::SC_MdiCloseButton, "close"},
        };
        for (const auto &button : shown) {
            const QRect face = buttons->style()
                                   ->subControlRect(QStyle::CC_MdiControls, &option, button.control, buttons)
                                   .translated(corner);
            if (face.width() < 6 || face.height() < 6)
                continue;
            // The face as its rim shows it, the picture in the middle. The
            // face is shaded, a colour a row: the rim's middle colour by
            // lightness is the face's wherever the picture reaches into the
            // rim (as it does where a scaled screen draws the face in more
            // rows than the picture).
            const QRect inside = face.adjusted(2, 2, -2, -2);
            const QColor ground = middleOf(shot, inside, inside.adjusted(3, 3, -3, -3));
            const double ratio = contrast(bodyOf(shot, inside, ground), ground);
            if (ratio < 3.0)
                failures << QStringLiteral("%1: the picture of the project window's %2 button stands %3:1 from "
                                           "its face, below 3:1")
                                .arg(name, QLatin1String(button.what), figure(ratio));
        }
    }

    void checkContrast(const QString &name, const QString &what, const QColor &ink, const QColor &ground,
                       bool enabled)
    {
        const double ratio = contrast(over(ink, ground), ground);
        const double least = enabled ? 4.5 : 3.0;
        if (ratio < least)
            failures << QStringLiteral("%1: %2: contrast %3:1 (%4 on %5), below %6:1")
                            .arg(name, what, figure(ratio), ink.name(), ground.name(), QString::number(least));
    }

    // A picture or mark that must stand out from its ground by 3:1.
    void checkMark(const QString &name, const QString &what, const QImage &shot, const QRect &area,
                   const QColor &ground)
    {
        const double ratio = contrast(inkOf(shot, area, ground), ground);
        if (ratio < 3.0)
            failures << QStringLiteral("%1: %2: %3:1 against its ground %4, below 3:1")
                            .arg(name, what, figure(ratio), ground.name());
    }

    // What a button's face says: its text and its icon, on the ground it
    // paints.
    void checkFace(const QString &name, QWidget *window, const QImage &shot, QAbstractButton *button)
    {
        if (!wholeInView(button, window))
            return;
        const QPoint corner = button->mapTo(window, QPoint(0, 0));
        ShownText shown;
        if (shownText(button, shown)) {
            const QRect area = shown.area.translated(corner);
            const QColor ground = groundOf(shot, area);
            checkContrast(name, QStringLiteral("%1 \"%2\"").arg(nameOf(button), shown.text.left(40)),
                          inkOf(shot, area, ground), ground, true);
        }
        checkIcon(name, shot, button, corner);
    }

    // An icon-only button's picture on the button's face. A picture in
    // colour is told from the program's greys by its hue; a grey one, only
    // by its lightness.
    void checkIcon(const QString &name, const QImage &shot, QAbstractButton *button, const QPoint &corner)
    {
        if (!button->isEnabled() || !showsOnlyIcon(button))
            return;
        const QRect face(corner, button->size());
        const QSize size = button->icon().actualSize(button->iconSize().isValid() ? button->iconSize()
                                                                                  : QSize(16, 16));
        QRect icon(QPoint(0, 0), size.boundedTo(button->size()));
        icon.moveCenter(face.center());
        // Its ground: what lies right around the picture, or, where the
        // picture fills its button, what shows through the picture.
        const bool fills = face.width() * face.height() - icon.width() * icon.height() < 40;
        const QColor ground = fills ? groundOf(shot, face) : groundOf(shot, icon.adjusted(-2, -2, 2, 2), icon);
        if (ground.hsvSaturationF() < 0.15 && hasColour(shot, icon))
            return;
        checkMark(name, QStringLiteral("the icon of %1").arg(nameOf(button)), shot, icon, ground);
    }

    // Whether the area holds a clearly coloured part, a few pixels at least.
    static bool hasColour(const QImage &shot, const QRect &area)
    {
        const QRect inside = pixelsOf(shot, area).intersected(shot.rect());
        int coloured = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (pixel.hsvSaturationF() >= 0.5 && pixel.valueF() >= 0.35)
                    ++coloured;
            }
        }
        return coloured >= 6;
    }

    // A check box's or radio button's indicator: its box on the ground
    // around it, and its mark inside the box.
    void checkIndicator(const QString &name, const QString &what, const QImage &shot, const QRect &indicator,
                        const QColor &around, bool checked)
    {
        checkMark(name, QStringLiteral("the box of %1").arg(what), shot, indicator, around);
        if (!checked)
            return;
        const QRect inside = indicator.adjusted(2, 2, -2, -2);
        checkMark(name, QStringLiteral("the mark of %1").arg(what), shot, inside, groundOf(shot, inside));
    }

    // A dock's own title bar, floating or docked, in the picture of the
    // window that shows it.
    void checkTitleBar(const QString &name, QWidget *window, const QImage &shot, QDockWidget *dock)
    {
        if (dock->titleBarWidget())
            return;
        const QStyleOptionDockWidget option = dockTitleOption(dock);
        if (option.rect.isEmpty() || option.title.isEmpty())
            return;
        const QPoint corner = dock->mapTo(window, QPoint(0, 0));
        const QRect text =
            dock->style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, dock).translated(corner);
        const QColor ground = groundOf(shot, option.rect.translated(corner));
        const QString what = QStringLiteral("the title \"%1\"").arg(option.title);
        checkContrast(name, what, inkOf(shot, text, ground), ground, dock->isEnabled());
        const int needed = QFontMetrics(dock->font()).horizontalAdvance(option.title);
        if (needed > text.width())
            failures << QStringLiteral("%1: %2 clipped: needs %3 px, has %4").arg(name, what).arg(needed).arg(text.width());
    }

    void checkItemView(const QString &name, QWidget *window, const QImage &shot, QAbstractItemView *view)
    {
        QAbstractItemModel *model = view->model();
        if (!model)
            return;
        QList<QHeaderView *> headers;
        if (auto *tree = qobject_cast<QTreeView *>(view))
            headers << tree->header();
        for (QHeaderView *header : view->findChildren<QHeaderView *>()) {
            if (!headers.contains(header))
                headers << header;
        }
        for (QHeaderView *header : std::as_const(headers)) {
            if (!header->isVisible() || header->width() < 2 || header->height() < 2)
                continue;
            bool captioned = false;
            for (int visual = 0; visual < header->count(); ++visual) {
                const int logical = header->logicalIndex(visual);
                if (header->isSectionHidden(logical))
                    continue;
                const QString text = model->headerData(logical, header->orientation()).toString();
                captioned = captioned || !text.isEmpty();
                const int start = header->sectionViewportPosition(logical);
                QRect section = header->orientation() == Qt::Horizontal
                                    ? QRect(start, 0, header->sectionSize(logical), header->height())
                                    : QRect(0, start, header->width(), header->sectionSize(logical));
                // A section cut by the list's edge may show no caption.
                if (text.isEmpty() || !header->rect().contains(section))
                    continue;
                const QRect area(header->mapTo(window, section.topLeft()), section.size());
                const QColor ground = groundOf(shot, area.adjusted(1, 1, -1, -1));
                checkContrast(name, QStringLiteral("the header section \"%1\" of %2").arg(text, nameOf(view)),
                              inkOf(shot, area.adjusted(2, 2, -2, -2), ground), ground, header->isEnabled());
            }
            if (!captioned)
                failures << QStringLiteral("%1: the header of %2 is a bar with no caption").arg(name, nameOf(view));
        }
        // The rows in sight, a tree's open branches too.
        QWidget *viewport = view->viewport();
        const QRect sight = viewport->rect();
        QList<QModelIndex> parents{view->rootIndex()};
        int looked = 0;
        while (!parents.isEmpty() && looked < 60) {
            const QModelIndex parent = parents.takeFirst();
            for (int row = 0; row < model->rowCount(parent) && looked < 60; ++row) {
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    const QModelIndex index = model->index(row, column, parent);
                    if (column == 0 && model->hasChildren(index)) {
                        auto *tree = qobject_cast<QTreeView *>(view);
                        if (tree && tree->isExpanded(index))
                            parents << index;
                    }
                    const QStyleOptionViewItem option = itemOption(view, index);
                    if (option.rect.isEmpty() || !sight.contains(option.rect.center()))
                        continue;
                    ++looked;
                    checkItem(name, window, shot, view, option);
                }
            }
        }
    }

    void checkItem(const QString &name, QWidget *window, const QImage &shot, QAbstractItemView *view,
                   const QStyleOptionViewItem &option)
    {
        QStyle *style = view->style();
        QWidget *viewport = view->viewport();
        const QRect cell = option.rect.intersected(viewport->rect());
        const QRect onWindow(viewport->mapTo(window, cell.topLeft()), cell.size());
        const QColor ground = groundOf(shot, onWindow);
        const bool enabled = view->isEnabled() && (option.index.flags() & Qt::ItemIsEnabled);
        if (option.features & QStyleOptionViewItem::HasDisplay) {
            QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view).intersected(cell);
            text = QRect(viewport->mapTo(window, text.topLeft()), text.size());
            checkContrast(name, QStringLiteral("the row \"%1\" of %2").arg(option.text.left(40), nameOf(view)),
                          inkOf(shot, text, ground), ground, enabled);
        }
        if ((option.features & QStyleOptionViewItem::HasCheckIndicator) && enabled) {
            QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
            box = QRect(viewport->mapTo(window, box.topLeft()), box.size());
            checkIndicator(name, QStringLiteral("the check box of the row \"%1\" of %2").arg(option.text.left(40), nameOf(view)),
                           shot, box, ground, option.checkState != Qt::Unchecked);
        }
    }

    // A scroll bar's look: its track, its handle and how thick it is.
    void checkScrollBar(const QString &name, QWidget *window, const QImage &shot, QScrollBar *bar)
    {
        const QPoint corner = bar->mapTo(window, QPoint(0, 0));
        if (bar->isEnabled() && bar->minimum() == bar->maximum())
            failures << QStringLiteral("%1: %2 is shown with nothing to scroll").arg(name, nameOf(bar));
        const QStyleOptionSlider option = scrollBarOption(bar);
        QStyle *style = bar->style();
        const QRect groove =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar).translated(corner);
        const QRect handle =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).translated(corner);
        if (groove.isEmpty() || handle.isEmpty() || handle.contains(groove))
            return;
        const int thickness = bar->orientation() == Qt::Horizontal ? bar->height() : bar->width();
        const QColor track = groundOf(shot, groove, handle);
        const QColor handleFace = groundOf(shot, handle.adjusted(2, 2, -2, -2));
        // The arrow of the first button, in the middle of the button.
        QColor arrowGround = track;
        QColor arrow = track;
        const QRect button =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).translated(corner);
        if (!button.isEmpty()) {
            const QRect middle = button.adjusted(button.width() / 4, button.height() / 4, -button.width() / 4,
                                                 -button.height() / 4);
            arrowGround = groundOf(shot, middle);
            arrow = inkOf(shot, middle, arrowGround);
        }
        const QString look = QStringLiteral("track %1, handle %2, arrows %3 on %4, %5 px")
                                 .arg(track.name(), handleFace.name(), arrow.name(), arrowGround.name())
                                 .arg(thickness);
        const QString where = QStringLiteral("%1 (%2)").arg(name, nameOf(bar));
        if (!m_scrollBarLooks.contains(look)) {
            // Each look is judged once, where it is first seen.
            if (contrast(handleFace, track) < 3.0)
                failures << QStringLiteral("%1: the handle of %2: %3:1 against its track %4, below 3:1")
                                .arg(name, nameOf(bar), figure(contrast(handleFace, track)), track.name());
            if (!button.isEmpty() && contrast(arrow, arrowGround) < 3.0)
                failures << QStringLiteral("%1: the arrows of %2: %3:1 against their ground %4, below 3:1")
                                .arg(name, nameOf(bar), figure(contrast(arrow, arrowGround)), arrowGround.name());
        }
        m_scrollBarLooks[look] << where;
    }

    void checkWidget(const QString &name, QWidget *window, const QImage &shot, QWidget *widget, const QRect &reach)
    {
        if (!wholeInView(widget, window)) {
            checkReach(name, window, widget, reach);
            return;
        }
        const QPoint corner = widget->mapTo(window, QPoint(0, 0));
        ShownText shown;
        if (shownText(widget, shown)) {
            const QString what = QStringLiteral("%1 \"%2\"").arg(nameOf(widget), shown.text.left(40));
            const QRect area = shown.area.translated(corner);
            const QColor ground = groundOf(shot, area);
            checkContrast(name, what, inkOf(shot, area, ground), ground, widget->isEnabled());
            if (shown.room >= 0 && shown.needed > shown.room)
                failures << QStringLiteral("%1: %2 clipped: needs %3 px, has %4")
                                .arg(name, what)
                                .arg(shown.needed)
                                .arg(shown.room);
            const QString cut = cutRows(widget, shown);
            if (!cut.isEmpty())
                failures << QStringLiteral("%1: %2 cut at top or bottom: %3").arg(name, what, cut);
            auto *edit = qobject_cast<QLineEdit *>(widget);
            if (edit && !edit->hasFocus() && !isPath(shown.text)
                && advance(edit, shown.text.left(edit->cursorPosition())) > shown.area.width())
                failures << QStringLiteral("%1: %2 shows the end of its value, not its start").arg(name, what);
            if (!shown.line.isEmpty()
                && (qobject_cast<QLabel *>(widget) || qobject_cast<QCheckBox *>(widget)
                    || qobject_cast<QRadioButton *>(widget)))
                checkCaptionPlace(name, what, widget, shown);
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (isBlank(button))
                failures << QStringLiteral("%1: %2 is a blank button").arg(name, nameOf(widget));
            checkIcon(name, shot, button, corner);
            if ((qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) && button->isEnabled()) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const bool check = qobject_cast<QCheckBox *>(button);
                const QRect box = widget->style()
                                      ->subElementRect(check ? QStyle::SE_CheckBoxIndicator
                                                             : QStyle::SE_RadioButtonIndicator,
                                                       &option, button)
                                      .translated(corner);
                checkIndicator(name, nameOf(button), shot, box, groundOf(shot, QRect(corner, button->size()), box),
                               button->isChecked());
            }
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && !qobject_cast<QHeaderView *>(view))
            checkItemView(name, window, shot, view);
        if (auto *editor = qobject_cast<QTextEdit *>(widget))
            checkEditorText(name, window, shot, editor);
        if (auto *editor = qobject_cast<QPlainTextEdit *>(widget))
            checkEditorText(name, window, shot, editor);
        if (qstrcmp(widget->metaObject()->className(), "QMdi::ControllerWidget") == 0)
            checkProjectWindowButtons(name, shot, widget, corner);
        if (auto *bar = qobject_cast<QMenuBar *>(widget))
            checkMenuBarTitles(name, shot, bar, corner);
        if (auto *bar = qobject_cast<QScrollBar *>(widget))
            checkScrollBar(name, window, shot, bar);
        if (auto *tabs = qobject_cast<QTabBar *>(widget))
            checkTabs(name, tabs);
        if (auto *dock = qobject_cast<QDockWidget *>(widget))
            checkTitleBar(name, window, shot, dock);
        if (auto *box = qobject_cast<QGroupBox *>(widget); box && !box->title().isEmpty() && !box->isFlat()) {
            // A title that stands in its frame's top line ends inside the
            // frame.
            if (shown.area.isValid() && shown.area.top() <= groupFrameOf(box).top())
                checkInsideFrame(name, QStringLiteral("the title of %1").arg(nameOf(box)), box, shown.area.left(),
                                 shown.area.left() + shown.needed - 1);
            // No control of the group stands over its title's ink.
            if (shown.area.isValid()) {
                const QFontMetrics metrics = box->fontMetrics();
                const int baseline = shown.area.top() + (shown.area.height() - metrics.height()) / 2 + metrics.ascent();
                const QRect ink = metrics.tightBoundingRect(box->title()).translated(shown.area.left(), baseline);
                for (QWidget *inside : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    if (inside->isVisible() && !inside->isWindow() && inside->geometry().intersects(ink))
                        failures << QStringLiteral("%1: %2 stands over the title of %3: it begins at row %4, the "
                                                   "title's ink runs from row %5 to %6")
                                        .arg(name, nameOf(inside), nameOf(box))
                                        .arg(inside->y())
                                        .arg(ink.top())
                                        .arg(ink.bottom());
                }
            }
            // Its left edge stands out from the ground inside.
            const QRect rect(corner, box->size());
            const QColor ground = groundOf(shot, rect.adjusted(6, 20, -6, -6));
            const QRect edge(rect.left(), rect.center().y() - 5, 3, 10);
            const double seen = contrast(inkOf(shot, edge, ground), ground);
            if (seen < 1.3)
                failures << QStringLiteral("%1: %2 draws no frame (edge %3:1 against its ground)")
                                .arg(name, nameOf(box), figure(seen));
        }
        checkReach(name, window, widget, reach);
    }

    // An enabled input lies inside its window, within reach, or the scroll
    // areas that hold it scroll it there: wholly across, and at least half
    // of it down (a field a few pixels taller than its picker is still in
    // reach).
    void checkReach(const QString &name, QWidget *window, QWidget *widget, const QRect &reach)
    {
        if (!widget->isEnabled() || !isInput(widget))
            return;
        const QPoint corner = widget->mapTo(window, QPoint(0, 0));
        const QRect seen = seenScrolledTo(widget, window, reach);
        if (seen.width() < widget->width() || 2 * seen.height() < widget->height())
            failures << QStringLiteral("%1: %2 out of reach: at %3,%4 %5x%6, seen %7x%8")
                            .arg(name, nameOf(widget))
                            .arg(corner.x())
                            .arg(corner.y())
                            .arg(widget->width())
                            .arg(widget->height())
                            .arg(std::max(0, seen.width()))
                            .arg(std::max(0, seen.height()));
    }

    // What of the widget shows within reach, through every widget that holds
    // it, once each scroll area that holds it has scrolled it into view (as
    // far as the area scrolls). The scroll areas are put back after.
    static QRect seenScrolledTo(QWidget *widget, QWidget *window, const QRect &reach)
    {
        QList<QPair<QScrollArea *, QPoint>> scrolled;
        for (QWidget *holder = widget->parentWidget(); holder && holder != window; holder = holder->parentWidget()) {
            auto *area = qobject_cast<QScrollArea *>(holder);
            if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
                continue;
            scrolled << qMakePair(area, QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()));
            TestSupport::scrollIntoView(area, widget);
        }
        QRect seen = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).intersected(reach);
        for (QWidget *holder = widget->parentWidget(); holder && holder != window; holder = holder->parentWidget())
            seen = seen.intersected(QRect(holder->mapTo(window, QPoint(0, 0)), holder->size()));
        for (auto it = scrolled.crbegin(); it != scrolled.crend(); ++it) {
            it->first->horizontalScrollBar()->setValue(it->second.x());
            it->first->verticalScrollBar()->setValue(it->second.y());
        }
        return seen;
    }

    // Whether the widget lies whole inside the view of every scroll area that
    // holds it. One that shows only in part is looked at where it is
    // scrolled into view.
    static bool wholeInView(const QWidget *widget, const QWidget *window)
    {
        for (const QWidget *holder = widget->parentWidget(); holder && holder != window;
             holder = holder->parentWidget()) {
            const auto *area = qobject_cast<const QAbstractScrollArea *>(holder->parentWidget());
            if (area && area->viewport() == holder
                && !holder->rect().contains(QRect(widget->mapTo(holder, QPoint(0, 0)), widget->size())))
                return false;
        }
        return true;
    }

    // Every tab shows its whole caption. (The main window keeps the tab bars
    // of docks it no longer tabs out of sight.)
    void checkTabs(const QString &name, QTabBar *bar)
    {
        if (bar->visibleRegion().isEmpty())
            return;
        for (int index = 0; index < bar->count(); ++index) {
            if (!bar->isTabVisible(index) || bar->tabText(index).isEmpty())
                continue;
            const QStyleOptionTab option = tabOption(bar, index);
            const int room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar).width();
            const int needed = advance(bar, bar->tabText(index));
            if (needed > room)
                failures << QStringLiteral("%1: the tab \"%2\" of %3 clipped: needs %4 px, has %5")
                                .arg(name, bar->tabText(index), nameOf(bar))
                                .arg(needed)
                                .arg(room);
        }
    }

    // Where the group box's style draws its frame.
    static QRect groupFrameOf(QGroupBox *box)
    {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    }

    // A text that runs from left to right in the group box keeps two pixels
    // clear of the lines of its frame.
    void checkInsideFrame(const QString &name, const QString &what, QGroupBox *box, int left, int right)
    {
        if (box->isFlat())
            return;
        const QRect frame = groupFrameOf(box);
        if (left - frame.left() - 1 < 2 || frame.right() - right - 1 < 2)
            failures << QStringLiteral("%1: %2 crosses the frame of %3: its text runs from %4 to %5, the frame "
                                       "stands at %6 and %7")
                            .arg(name, what, nameOf(box))
                            .arg(left)
                            .arg(right)
                            .arg(frame.left())
                            .arg(frame.right());
    }

    // A one-line caption's text stays inside the frame of the group that
    // holds it and keeps clear of the control beside it on its row.
    void checkCaptionPlace(const QString &name, const QString &what, QWidget *widget, const ShownText &shown)
    {
        // Where its text runs across, in its parent's coordinates.
        int left = shown.area.left();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const Qt::Alignment across = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
            if (across & Qt::AlignHCenter)
                left += (shown.area.width() - shown.needed) / 2;
            else if (across & Qt::AlignRight)
                left = shown.area.right() + 1 - shown.needed;
        }
        left += widget->x();
        const int right = left + shown.needed - 1;
        QWidget *parent = widget->parentWidget();
        if (auto *box = qobject_cast<QGroupBox *>(parent))
            checkInsideFrame(name, what, box, left, right);
        // The nearest control on its right that shares its row.
        const QRect place = widget->geometry();
        const QWidget *next = nullptr;
        for (QObject *object : parent->children()) {
            auto *sibling = qobject_cast<QWidget *>(object);
            if (!sibling || sibling == widget || !sibling->isVisible() || sibling->isWindow()
                || sibling->x() <= left)
                continue;
            const QRect other = sibling->geometry();
            const int shared = std::min(place.bottom(), other.bottom()) - std::max(place.top(), other.top()) + 1;
            if (2 * shared >= std::min(place.height(), other.height()) && (!next || sibling->x() < next->x()))
                next = sibling;
        }
        if (next && next->x() - right - 1 < 2)
            failures << QStringLiteral("%1: %2 touches %3: its text ends at %4, %5 begins at %6")
                            .arg(name, what, nameOf(next))
                            .arg(right)
                            .arg(nameOf(next))
                            .arg(next->x());
    }

    QSet<QWidget *> m_turning;
    // The places of the combo boxes whose lists were dropped down, and of
    // the buttons whose dialogs were opened.
    QSet<QString> m_droppedDown;
    QSet<QString> m_openedFrom;
    // Each look seen, with where.
    QMap<QString, QStringList> m_scrollBarLooks;
};

// Prints every finding (a test's message is cut short) and names how many.
QString report(const QStringList &findings)
{
    for (const QString &finding : findings)
        qInfo().noquote() << finding;
    return QStringLiteral("%1 findings, listed above").arg(findings.size());
}

#define VERIFY_NO_FINDINGS(findings)                                                                       \
    do {                                                                                                   \
        const QString summary = report(findings);                                                          \
        QVERIFY2(findings.isEmpty(), qPrintable(summary));                                                 \
    } while (false)

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

QRect onScreen(const QWidget *widget, const QRect &rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_gallery.failures.clear(); }
    void cleanupTestCase();
    void withoutProject();
    void dialogs();
    void messageBoxes();
    void docks();
    void propertyPanels();
    void editStates();
    void menus();
    void startPage();
    void captionsStandOnTheirFieldsRows();
    void startPageButtonsShowWhatTheyDo();
    void stagePanelWithoutProject();
    void actionMenuLevelsStandApart();
    void fileDialogsFromListsAndMenus();
    void toursPlayAsViewersSeeThem();
    void messageNamingManyFiles();
    void scrollBarsLookAlike();
    void styleSheetsAreRead();
    void menuBarTitlesOfOpenMenus();
    void toolTipsOfToolBoxAndPanel();
    // Last: once the web engine failed to start, a process does not try it
    // again.
    void webMapWithoutEngine();

private:
    MdiChild *child() const { return m_app->window->currentMdiChild(); }
    LxDocument *document() const { return child()->document(); }
    // Opens a copy of the Shop sample, once.
    bool openProject();
    // The property dock where the main window puts it, looked at with the
    // shown panel scrolled from its top to its end, a part at a time.
    void lookAtPanel(const QString &name);
    // A dock floating on its own, at its size in the window.
    void lookAtDock(const QString &name, QDockWidget *dock);
    // The whole screen, and where the floating docks stand on it: none
    // covers the stage, the timeline or another.
    void lookAtScreen(const QString &name);
    // The main window and its floating docks as they are; whole: with the
    // pages and button states of the main window and the docks.
    void lookAtMainWindow(const QString &name, bool whole = false);
    // The skin on the stage: every text area's text readable on its ground,
    // the stage's lock button clear of the skin and the loading bar inside
    // the stage.
    void lookAtStage(const QString &name);
    // Runs work on the dialog that open brings up, then closes it.
    bool whileShown(const std::function<void(QWidget *)> &work, const std::function<void()> &open);
    // The item of the skin that carries the layer of the edit state (the map
    // viewer, the web map), placed with the tool when the skin has none.
    WidgetItem *layerItem(int state, const char *tool, QPointF onStage);
    // Double-clicks the item on the skin, as an author opens its layer.
    void openLayerOf(WidgetItem *item);
    // The stage while a tour is shown: the panorama as its viewer draws it
    // wherever no item of the skin or the panorama stands, the boxes of the
    // map viewer and the web map without their captions and editing hints,
    // and no placeholder where an item has nothing of its own to show yet.
    void checkShowsTourAsViewersSeeIt(const QString &name);

    std::unique_ptr<MainWindowFixture> m_app;
    Gallery m_gallery;
    // The panels lookAtPanel drew.
    QSet<QWidget *> m_panelsSeen;
};

void TestGallery::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("draws on an X server; CTest runs it under xvfb-run");
    previousHandler = qInstallMessageHandler(listenForStyleWarnings);
    // The file dialogs show the folders of the run's projects and of its
    // home, all in the temporary folder, and are looked at with their paths
    // in them: that folder is /tmp whatever TMPDIR names, so that every
    // machine shows paths of one length.
    qputenv("TMPDIR", "/tmp");
    TestSupport::isolateConfiguration();
    // The desktop's colours, as the program finds them: a run under a dark
    // desktop scheme (SKYLOOM_GALLERY_SCHEME=dark) makes sure it has one.
    // The GTK platform theme hands its scheme to the style's own colours
    // too, and tool tips have colours apart.
    const QPalette desktop = QApplication::palette();
    const QPalette styleOwn = std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")))->standardPalette();
    const QPalette tips = QToolTip::palette();
    qInfo().noquote() << "gallery desktop colours: text" << desktop.color(QPalette::WindowText).name() << "on"
                      << desktop.color(QPalette::Window).name() << "- the style's own: text"
                      << styleOwn.color(QPalette::WindowText).name() << "on" << styleOwn.color(QPalette::Window).name()
                      << "- tool tips:" << tips.color(QPalette::ToolTipText).name() << "on"
                      << tips.color(QPalette::ToolTipBase).name();
    const auto isDark = [](const QPalette &palette) {
        return palette.color(QPalette::Window).lightness() < 128 && palette.color(QPalette::Text).lightness() >= 128;
    };
    if (qEnvironmentVariable("SKYLOOM_GALLERY_SCHEME") == QLatin1String("dark")) {
        QVERIFY2(isDark(desktop), "no dark desktop colour scheme: CTest sets qt6ct's (Debian's qt6ct package), or "
                                  "a dark GTK theme under the GTK platform theme (qt6-gtk-platformtheme), through "
                                  "QT_QPA_PLATFORMTHEME and XDG_CONFIG_HOME");
        if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME").startsWith(QLatin1String("gtk")))
            QVERIFY2(isDark(styleOwn), "the GTK platform theme does not give the style its dark scheme");
    }
    // The program's own look: its style, Fusion's own, at the font a
    // desktop gives.
    ProgramStyle::install();
    const QFont platformFont = QApplication::font();
    QApplication::setFont(QFont(desktopFamily(), desktopPoints()));
    qInfo().noquote() << "gallery font:" << QFontInfo(QApplication::font()).family()
                      << QApplication::font().pointSizeF() << "pt; the platform's own:"
                      << QFontInfo(platformFont).family() << platformFont.pointSizeF() << "pt";
    // A family that is not installed would be drawn in another one, and the
    // run would test that one under the name it was given.
    if (qEnvironmentVariableIsSet("SKYLOOM_GALLERY_FAMILY")) {
        QVERIFY2(QFontInfo(QApplication::font()).family() == desktopFamily(),
                 qPrintable(QStringLiteral("the font family \"%1\" is not installed (scripts/install-deps.sh "
                                           "installs the families the suite runs the gallery in)")
                                .arg(desktopFamily())));
    }
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QDir().mkpath(QFileInfo(galleryFolder()).absolutePath());
    QTemporaryDir pictures(galleryFolder() + QStringLiteral(".run-XXXXXX"));
    QVERIFY2(pictures.isValid(), qPrintable(pictures.errorString()));
    pictures.setAutoRemove(false);
    runPictures() = pictures.path();
    qInfo().noquote() << QStringLiteral("gallery screen: %1 x %2, pictures in %3 (in %4 until the run ends)")
                             .arg(available.width())
                             .arg(available.height())
                             .arg(galleryFolder(), runPictures());
    ProjectCreatorWizard::setDesktopSize(QSize(1920, 1080));
    // The resource library the build makes, as beside the program.
    UserPreferences::instance()->Resources = QStringLiteral(SKYLOOM_BUILT_RESOURCES_DIR);
    // The pointer out of the way: a row under it is drawn hovered.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    // A first start: nothing stored, the docks where the defaults put them,
    // the window maximised (without a window manager, as one would).
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    MainWindow *window = m_app->window.get();
    window->setStyleSheet(QStringLiteral("QMainWindow::separator{width: 0;} "));
    window->showMaximized();
    window->setGeometry(window->screen()->availableGeometry());
    QVERIFY(window->dataDock());
    QTRY_VERIFY_WITH_TIMEOUT(window->dataDock()->isVisible(), workWaitMs);
}

void TestGallery::cleanupTestCase()
{
    if (!runPictures().isEmpty() && !putPicturesInPlace(runPictures(), galleryFolder()))
        qWarning("the pictures could not be put in %s; they are in %s", qPrintable(galleryFolder()),
                 qPrintable(runPictures()));
    if (!m_app)
        return;
    for (int i = 0; i < 4; ++i)
        m_app->ui.messageAnswers << QMessageBox::Discard;
    m_app.reset();
    qInstallMessageHandler(previousHandler);
}

bool TestGallery::openProject()
{
    if (child())
        return true;
    const QString samples = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sample"));
    const QString shop = m_app->work.filePath(QStringLiteral("Shop"));
    if (!copyFolder(QDir(samples).filePath(QStringLiteral("Shop")), shop)
        || !m_app->window->openProjectFile(QDir(shop).filePath(QStringLiteral("Shop.lx"))))
        return false;
    QCoreApplication::processEvents();
    return child() != nullptr;
}

bool TestGallery::whileShown(const std::function<void(QWidget *)> &work, const std::function<void()> &open)
{
    return TestSupport::whileModal(
        [&](QWidget *modal) {
            if (m_gallery.shownByDesktop(modal))
                return;
            QVERIFY(QTest::qWaitForWindowExposed(modal, workWaitMs));
            work(modal);
            if (modal->isVisible()) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        },
        open);
}

WidgetItem *TestGallery::layerItem(int state, const char *tool, QPointF onStage)
{
    for (WidgetItem *item : std::as_const(document()->stageItems)) {
        if (item->ownEditState() == state)
            return item;
    }
    document()->enterEditStatus(LxDocument::GlobalSkin);
    return m_app->placeWithTool(tool, onStage);
}

void TestGallery::openLayerOf(WidgetItem *item)
{
    LxView *view = child()->view();
    document()->enterEditStatus(LxDocument::GlobalSkin);
    const QPointF middle = item->mapToScene(item->rect().center());
    view->ensureVisible(QRectF(middle, QSizeF(1, 1)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(middle));
    TestSupport::doubleClickAt(view->viewport(), view->mapFromScene(middle));
}

void TestGallery::lookAtPanel(const QString &name)
{
    PropertyDockWidget *dock = m_app->window->propertyDock();
    QWidget *panel = dock->shownPanel();
    QVERIFY2(panel, qPrintable(name));
    // The dock as the author has it: docked where the main window puts it,
    // at the height it gives, scrolled from the panel's top to its end.
    QVERIFY2(dock->isVisible() && !dock->isFloating(), qPrintable(name));
    QCoreApplication::processEvents();
    QScrollBar *bar = nullptr;
    if (auto *scroll = qobject_cast<QScrollArea *>(panel))
        bar = scroll->verticalScrollBar();
    const int top = bar ? bar->value() : 0;
    for (int part = 1, position = bar ? bar->minimum() : 0;; ++part) {
        if (bar)
            bar->setValue(position);
        QCoreApplication::processEvents();
        m_gallery.look(QStringLiteral("panel ") + name + (part > 1 ? QStringLiteral(" - part %1").arg(part) : QString()),
                       dock, dock->rect());
        if (!bar || position >= bar->maximum())
            break;
        position = std::min(bar->maximum(), position + bar->pageStep());
    }
    if (bar)
        bar->setValue(top);
    m_panelsSeen.insert(panel);
}

void TestGallery::lookAtDock(const QString &name, QDockWidget *dock)
{
    const QSize size = dock->size().expandedTo(QSize(dock->minimumWidth(), 300));
    const bool floating = dock->isFloating();
    const bool hidden = dock->isHidden();
    dock->setFloating(true);
    dock->show();
    dock->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(dock, workWaitMs));
    m_gallery.lookAtFloatingDock(name, dock, m_app->window.get());
    // Hidden again before it docks: docked beside the others in a way the
    // program never shows (the timeline beside the tool box), it would
    // stretch the window.
    dock->setHidden(hidden);
    dock->setFloating(floating);
}

void TestGallery::lookAtScreen(const QString &name)
{
    MainWindow *window = m_app->window.get();
    QCoreApplication::processEvents();
    // Every window painted and on the X server.
    QTest::qWait(100);
    m_gallery.save(name, window->screen()->grabWindow(0).toImage());
    // Where the author works: the stage in sight and, while a tour is
    // edited, the timeline.
    QList<QPair<QString, QRect>> work;
    if (child()) {
        LxView *view = child()->view();
        const QRect stage = view->mapFromScene(child()->scene()->stageFrame->sceneBoundingRect()).boundingRect();
        work << qMakePair(QStringLiteral("the stage"), onScreen(view->viewport(), stage.intersected(view->viewport()->rect())));
    }
    QDockWidget *timeline = window->timeLineDock();
    if (timeline->isVisible() && !timeline->isFloating())
        work << qMakePair(QStringLiteral("the timeline"), onScreen(timeline, timeline->rect()));
    QList<QDockWidget *> floating;
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        if (dock->isVisible() && dock->isFloating())
            floating << dock;
    }
    // The docks and the status bar within reach: on the screen.
    const QRect available = window->screen()->availableGeometry();
    QList<QWidget *> parts{window->statusBar()};
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        // A dock tabbed behind another is put out of sight, not hidden.
        if (dock->isVisible() && (dock->isFloating() || !dock->visibleRegion().isEmpty()))
            parts << dock;
    }
    for (QWidget *part : std::as_const(parts)) {
        const QRect place = part->isWindow() ? part->frameGeometry() : onScreen(part, part->rect());
        if (part->isVisible() && !available.contains(place))
            m_gallery.failures << QStringLiteral("%1: %2 at %3,%4 %5 x %6 px reaches beyond the screen's %7 x %8 px")
                                      .arg(name, nameOf(part))
                                      .arg(place.x())
                                      .arg(place.y())
                                      .arg(place.width())
                                      .arg(place.height())
                                      .arg(available.width())
                                      .arg(available.height());
    }
    for (qsizetype i = 0; i < floating.size(); ++i) {
        const QRect place = floating.at(i)->frameGeometry();
        for (const auto &[what, area] : std::as_const(work)) {
            const QRect covered = place.intersected(area);
            if (!covered.isEmpty())
                m_gallery.failures << QStringLiteral("%1: %2 covers %3 x %4 px of %5")
                                          .arg(name, nameOf(floating.at(i)))
                                          .arg(covered.width())
                                          .arg(covered.height())
                                          .arg(what);
        }
        for (qsizetype j = i + 1; j < floating.size(); ++j) {
            const QRect covered = place.intersected(floating.at(j)->frameGeometry());
            if (!covered.isEmpty())
                m_gallery.failures << QStringLiteral("%1: %2 and %3 cover each other (%4 x %5 px)")
                                          .arg(name, nameOf(floating.at(i)), nameOf(floating.at(j)))
                                          .arg(covered.width())
                                          .arg(covered.height());
        }
    }
}

void TestGallery::lookAtMainWindow(const QString &name, bool whole)
{
    MainWindow *window = m_app->window.get();
    lookAtScreen(QStringLiteral("screen ") + name);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (whole)
        m_gallery.look(QStringLiteral("main window ") + name, window);
    else
        m_gallery.lookOnce(QStringLiteral("main window ") + name, window);
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        if (dock->isVisible() && dock->isFloating())
            m_gallery.lookAtFloatingDock(QStringLiteral("main window %1, %2").arg(name, dock->windowTitle()), dock,
                                         window, whole);
    }
}

void TestGallery::lookAtStage(const QString &name)
{
    LxDocument *doc = document();
    LxScene *scene = child()->scene();
    LxView *view = child()->view();
    // Unselected, as the skin shows in the tour.
    scene->clearSelection();
    int areas = 0;
    for (WidgetItem *item : std::as_const(doc->stageItems)) {
        auto *area = dynamic_cast<TextAreaItem *>(item);
        if (!area || !area->isVisible() || area->text.trimmed().isEmpty())
            continue;
        // The first line, inside the box's edges.
        const QRectF line = area->mapRectToScene(
            QRectF(2, 2, std::min(area->rect().width(), 160.0) - 4, QFontMetrics(area->font).height()));
        view->ensureVisible(line, 0, 0);
        QCoreApplication::processEvents();
        const QRect shown = view->mapFromScene(line).boundingRect().intersected(view->viewport()->rect());
        if (shown.width() < 20)
            continue;
        ++areas;
        const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor ground = groundOf(shot, shown);
        const double ratio = contrast(inkOf(shot, shown, ground), ground);
        if (ratio < 4.5)
            m_gallery.failures << QStringLiteral("%1: the text of the text area %2: contrast %3:1 on %4, below 4.5:1")
                                      .arg(name, item->name, figure(ratio), ground.name());
    }
    // The sample's welcome and the one typed into above.
    QVERIFY2(areas >= 2, "text areas on the stage not seen");

    const QRectF lock = scene->lockProxy->sceneBoundingRect();
    for (WidgetItem *item : std::as_const(doc->stageItems)) {
        if (item->isVisible() && item->mapRectToScene(item->rect()).intersects(lock))
            m_gallery.failures << QStringLiteral("%1: %2 lies under the stage's lock button").arg(name, item->name);
    }
    const QRectF frame = scene->stageFrame->mapRectToScene(scene->stageFrame->rect());
    const QRectF bar = scene->progressItem->mapRectToScene(scene->progressItem->rect());
    if (!frame.contains(bar))
        m_gallery.failures << QStringLiteral("%1: the loading bar (%2,%3 %4 x %5) stands outside the stage (%6 x %7)")
                                  .arg(name)
                                  .arg(bar.x() - frame.x())
                                  .arg(bar.y() - frame.y())
                                  .arg(bar.width())
                                  .arg(bar.height())
                                  .arg(frame.width())
                                  .arg(frame.height());
}

void TestGallery::withoutProject()
{
    // As the program starts: no project open, every dock disabled.
    QVERIFY(!child());
    lookAtMainWindow(QStringLiteral("without project"), true);
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::dialogs()
{
    QVERIFY(openProject());
    MainWindow *window = m_app->window.get();
    LxDocument *doc = document();

    {
        ProjectCreatorWizard wizard(window);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard, workWaitMs));
        m_gallery.look(QStringLiteral("dialog new project"), &wizard);
    }
    {
        PubSetDlg dialog(window, doc);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, workWaitMs));
        m_gallery.look(QStringLiteral("dialog publish settings"), &dialog);
    }
    {
        UpdateDlg dialog(window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, workWaitMs));
        m_gallery.look(QStringLiteral("dialog update"), &dialog);
    }
    {
        PanoramaListTipsDlg dialog(window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, workWaitMs));
        m_gallery.look(QStringLiteral("dialog panorama list tips"), &dialog);
    }

    // A new pop-up window, named in its dialog from the list.
    auto *pages = window->dataDock()->findChild<QToolBox *>(QStringLiteral("pToolBox"));
    QVERIFY(pages);
    pages->setCurrentWidget(window->popupWindowList());
    auto *add = window->popupWindowList()->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
    QVERIFY(add);
    QVERIFY(whileShown(
        [&](QWidget *dialog) {
            m_gallery.look(QStringLiteral("dialog new popup window"), dialog);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        },
        [add] { QTest::mouseClick(add, Qt::LeftButton); }));
    pages->setCurrentIndex(0);

    // The action dialogs, as the action menu opens them for a new action.
    ButtonItem item;
    ActMenu menu(window);
    menu.setDocument(doc);
    menu.setModel(&item.actionModel);
    const auto entry = [&menu](const QString &text) {
        for (QAction *action : menu.findChildren<QAction *>()) {
            if (action->text() == text)
                return action;
        }
        return static_cast<QAction *>(nullptr);
    };
    const struct
    {
        const char *entry;
        const char *name;
    } entries[] = {
        {"switchScene", "dialog switch to scene"},
        {"ShowPopupWindow", "dialog popup window action"},
        {"ExecuteScript", "dialog execute script"},
        {"PlaySound", "dialog play sound"},
    };
    for (const auto &shown : entries) {
        QAction *action = entry(QLatin1String(shown.entry));
        QVERIFY2(action, shown.entry);
        const QString name = QLatin1String(shown.name);
        QVERIFY2(whileShown(
                     [&](QWidget *dialog) {
                         m_gallery.look(name, dialog);
                         m_gallery.checkDisabledInk(name, dialog, QColor(118, 116, 108));
                     },
                     [action] { action->trigger(); }),
                 shown.entry);
    }
    LxActPopupImage popImage;
    QVERIFY(whileShown(
        [&](QWidget *dialog) {
            m_gallery.look(QStringLiteral("dialog popup image"), dialog);
            m_gallery.checkDisabledInk(QStringLiteral("dialog popup image"), dialog, QColor(118, 116, 108));
        },
        [&] { menu.editAction(&popImage, LxAction::KindPopImage); }));

    // The progress of a copy of the project into another folder, held at
    // its first file while its dialog is on screen; then cancelled.
    {
        const QString elsewhere = m_app->work.filePath(QStringLiteral("Elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        bool looked = false;
        setReplacementObserver([&](const QString &target, ReplacementMoment moment) {
            if (moment != ReplacementMoment::Written || looked || !target.startsWith(elsewhere + QLatin1Char('/')))
                return;
            looked = true;
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    for (QWidget *widget : QApplication::topLevelWidgets()) {
                        auto *progress = qobject_cast<QProgressDialog *>(widget);
                        if (!progress || progress->windowTitle() != QLatin1String("Save as"))
                            continue;
                        progress->show();
                        QVERIFY(QTest::qWaitForWindowExposed(progress, workWaitMs));
                        m_gallery.look(QStringLiteral("dialog save as copy"), progress);
                        progress->cancel();
                    }
                },
                Qt::BlockingQueuedConnection);
        });
        m_app->ui.fileAnswers = {elsewhere + QStringLiteral("/Shop.lx")};
        QVERIFY(!child()->saveAs());
        setReplacementObserver(nullptr);
        QVERIFY(looked);
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The progress of a publish, as it names its steps: at the first scene,
    // and as the finished Flash tour goes into its place, where it takes no
    // Cancel.
    {
        doc->publishSettings.outputPath = m_app->work.filePath(QStringLiteral("Published"));
        doc->publishSettings.isSliceDisplay = true;
        QStringList looked;
        const auto lookAtProgress = [this, &looked](const QString &name, const QString &step) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(widget);
                if (!progress || progress->windowTitle() != QLatin1String("Publish Skyloom")
                    || !progress->labelText().startsWith(step) || looked.contains(name))
                    continue;
                looked << name;
                progress->show();
                QVERIFY(QTest::qWaitForWindowExposed(progress, workWaitMs));
                m_gallery.look(name, progress);
            }
        };
        QTimer scenes;
        scenes.setInterval(0);
        connect(&scenes, &QTimer::timeout, this, [&lookAtProgress] {
            lookAtProgress(QStringLiteral("dialog publish progress"), QStringLiteral("Flash tour: cutting the scenes"));
        });
        TestSupport::RefusedSystemCalls calls(0);
        calls.watchFoldersRenamedTo("Flash", [&lookAtProgress] {
            QMetaObject::invokeMethod(
                qApp,
                [&lookAtProgress] {
                    lookAtProgress(QStringLiteral("dialog publish progress, putting in place"),
                                   QStringLiteral("Flash tour: putting it in place"));
                },
                Qt::BlockingQueuedConnection);
        });
        scenes.start();
        QVERIFY(TestSupport::whileModal(
            [](QWidget *dialog) {
                QTest::mouseClick(
                    dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                    Qt::LeftButton);
            },
            [this] { child()->publish(); }));
        QCOMPARE(looked.size(), 2);
    }

    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::messageBoxes()
{
    // The real message boxes, plain and in the program's dark look.
    UiServices *fake = UiServices::install(nullptr);
    const struct
    {
        QMessageBox::Icon icon;
        const char *name;
        QMessageBox::StandardButtons buttons;
    } kinds[] = {
        {QMessageBox::Question, "question", QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel},
        {QMessageBox::Warning, "warning", QMessageBox::Ok},
        {QMessageBox::Critical, "error", QMessageBox::Ok},
        {QMessageBox::Information, "information", QMessageBox::Ok},
    };
    for (const auto &kind : kinds) {
        for (const bool dark : {false, true}) {
            UiServices::Message message;
            message.icon = kind.icon;
            message.title = QStringLiteral("Skyloom");
            message.text = QStringLiteral("The project \"Shop\" was changed. Save the changes before closing?");
            message.buttons = kind.buttons;
            // As the close question asks it: Enter saves.
            if (kind.buttons & QMessageBox::Save)
                message.defaultButton = QMessageBox::Save;
            if (dark)
                message.styleSheet = UiServices::darkStyleSheet;
            const QString name = QStringLiteral("message %1%2").arg(QLatin1String(kind.name),
                                                                      dark ? QStringLiteral(" dark") : QString());
            QVERIFY(whileShown([&](QWidget *box) { m_gallery.look(name, box); },
                               [&] { UiServices::instance().showMessage(m_app->window.get(), message); }));
        }
    }
    UiServices::install(fake);
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::docks()
{
    QVERIFY(openProject());
    MainWindow *window = m_app->window.get();
    // The data management dock turns its pages itself.
    lookAtDock(QStringLiteral("dock data"), window->dataDock());
    // The resource library with a picture chosen.
    ResourceDockWidget *resources = window->resourceDock();
    auto *tree = resources->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(tree);
    // The file system model fills in its folders as it reads them.
    const auto buttons = [tree] {
        QAbstractItemModel *model = tree->model();
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, tree->rootIndex());
            if (index.data().toString() == QLatin1String("button")) {
                if (model->canFetchMore(index))
                    model->fetchMore(index);
                return index;
            }
        }
        return QModelIndex();
    };
    QTRY_VERIFY_WITH_TIMEOUT(buttons().isValid() && tree->model()->rowCount(buttons()) > 0, workWaitMs);
    const QModelIndex folder = buttons();
    tree->expand(folder);
    const QModelIndex picture = tree->model()->index(0, 0, folder);
    tree->setCurrentIndex(picture);
    emit tree->clicked(picture);
    // The property dock's panels have a test of their own.
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        if (dock != window->dataDock() && dock != window->propertyDock())
            lookAtDock(QStringLiteral("dock ") + (dock->objectName().isEmpty() ? dock->windowTitle() : dock->objectName()), dock);
    }
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::propertyPanels()
{
    QVERIFY(openProject());
    MainWindow *window = m_app->window.get();
    PropertyDockWidget *dock = window->propertyDock();
    LxDocument *doc = document();

    emit doc->stageShow();
    lookAtPanel(QStringLiteral("stage"));
    doc->setCurrentPano(doc->panoModel.panoAt(0));
    lookAtPanel(QStringLiteral("panorama"));
    doc->setCurrentMap(doc->mapModel.records.first());
    lookAtPanel(QStringLiteral("map"));
    doc->setCurrentTour(doc->tourModel.records.first());
    lookAtPanel(QStringLiteral("tour"));

    doc->enterEditStatus(LxDocument::GlobalSkin);
    // The skin's kinds, the map viewer last so that nothing covers it.
    const struct
    {
        const char *tool;
        QPointF click;
        const char *name;
    } skinKinds[] = {
        {"pButtonBtn", {60, 120}, "button"},
        {"m_ImageItem", {160, 120}, "image"},
        // Its first line on the stage.
        {"pTextArea", {300, 240}, "text area"},
        {"pCombox", {450, 120}, "combo box"},
        {"pFlashBtn", {560, 120}, "flash"},
        {"pVideoBtn", {680, 120}, "video"},
        {"pThumbnailBtn", {400, 540}, "thumbnail strip"},
        {"pFullScreenBar", {400, 460}, "navigation bar"},
        {"pGMapBtn", {620, 300}, "web map"},
        {"pMapBtn", {60, 260}, "map viewer"},
    };
    for (const auto &kind : skinKinds) {
        WidgetItem *item = m_app->placeWithTool(kind.tool, kind.click);
        if (qstrcmp(kind.tool, "pFullScreenBar") != 0)
            QVERIFY2(item, kind.tool);
        if (qstrcmp(kind.tool, "pTextArea") == 0) {
            // A few words, typed as an author would.
            auto *text = dock->shownPanel()->findChild<QTextEdit *>(QStringLiteral("mTextEdit"));
            QVERIFY(text);
            QTest::keyClicks(text, QStringLiteral("Opening hours"));
            QCOMPARE(dynamic_cast<TextAreaItem *>(item)->text, QStringLiteral("Opening hours"));
        }
        lookAtPanel(QLatin1String(kind.name));
        const QString panelName = QStringLiteral("panel ") + QLatin1String(kind.name);
        m_gallery.checkShownFieldsFilled(panelName, dock->shownPanel());
        // The name the program gives a new item.
        m_gallery.checkShowsWhole(panelName, dock->shownPanel(), "pNameLineEdit");
        // Fields the panel shows but never reads back.
        for (const char *kindWithName : {"pButtonBtn", "m_ImageItem", "pTextArea", "pCombox"}) {
            if (qstrcmp(kind.tool, kindWithName) == 0)
                m_gallery.checkNotEditable(panelName, dock->shownPanel(), "pNameLineEdit");
        }
        if (qstrcmp(kind.tool, "pFullScreenBar") == 0) {
            m_gallery.checkNotEditable(panelName, dock->shownPanel(), "mFullScreenBarWidth");
            m_gallery.checkNotEditable(panelName, dock->shownPanel(), "mFullScreenBarHeight");
        }
        if (qstrcmp(kind.tool, "pButtonBtn") == 0) {
            // The hint editor, from the button's panel.
            auto *hint = dock->shownPanel()->findChild<QPushButton *>(QStringLiteral("mHintSet"));
            QVERIFY(hint);
            QVERIFY(whileShown([&](QWidget *dialog) { m_gallery.look(QStringLiteral("dialog hint"), dialog); },
                               [hint] { hint->click(); }));
            m_gallery.checkDisabledInk(QStringLiteral("action list of the button"),
                                       dock->shownPanel()->findChild<LxActWidget *>(),
                                       QColor(118, 116, 108));
        }
    }

    // The panorama's own kinds.
    doc->enterEditStatus(LxDocument::PanoramaItems);
    QVERIFY(m_app->placeWithTool("pHotspotBtn", {450, 120}));
    lookAtPanel(QStringLiteral("hotspot"));
    m_gallery.checkShownFieldsFilled(QStringLiteral("panel hotspot"), dock->shownPanel());
    m_gallery.checkShowsWhole(QStringLiteral("panel hotspot"), dock->shownPanel(), "pNameLineEdit");
    m_gallery.checkNotEditable(QStringLiteral("panel hotspot"), dock->shownPanel(), "pNameLineEdit");
    auto *polygonTool = window->toolBoxDock()->findChild<QToolButton *>(QStringLiteral("m_polyHotspot"));
    QTest::mouseClick(polygonTool, Qt::LeftButton);
    LxView *view = child()->view();
    SceneViewerItem *frame = child()->scene()->stageFrame;
    const auto at = [&](QPointF onStage) { return view->mapFromScene(frame->mapToScene(onStage)); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({200, 400}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({320, 400}));
    TestSupport::doubleClickAt(view->viewport(), at({260, 500}));
    child()->scene()->clearSelection();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({260, 430}));
    QCOMPARE(dock->shownPanel(), dock->panel(WidgetType::typeId(WidgetType::PolygonHotspot)));
    lookAtPanel(QStringLiteral("polygon hotspot"));
    m_gallery.checkShownFieldsFilled(QStringLiteral("panel polygon hotspot"), dock->shownPanel());
    m_gallery.checkShowsWhole(QStringLiteral("panel polygon hotspot"), dock->shownPanel(), "pNameLineEdit");

    // A radar on the map viewer's map.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    WidgetItem *mapViewer = nullptr;
    for (WidgetItem *item : doc->stageItems) {
        if (item->ownEditState() == LxDocument::MapItems)
            mapViewer = item;
    }
    QVERIFY(mapViewer);
    const QPointF middle = mapViewer->mapToScene(mapViewer->rect().center());
    view->ensureVisible(QRectF(middle, QSizeF(1, 1)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(middle));
    TestSupport::doubleClickAt(view->viewport(), view->mapFromScene(middle));
    QCOMPARE(doc->editState, int(LxDocument::MapItems));
    QVERIFY(m_app->placeWithTool("pRadarBtn", frame->mapFromScene(mapViewer->mapToScene(QPointF(40, 40)))));
    lookAtPanel(QStringLiteral("radar"));
    m_gallery.checkShownFieldsFilled(QStringLiteral("panel radar"), dock->shownPanel());
    m_gallery.checkShowsWhole(QStringLiteral("panel radar"), dock->shownPanel(), "pNameLineEdit");

    // The pop-up window's own panel.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    auto *add = window->popupWindowList()->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
    QVERIFY(whileShown(
        [](QWidget *dialog) { dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); },
        [add] { QTest::mouseClick(add, Qt::LeftButton); }));
    QVERIFY(doc->currentPopWnd);
    // The window the stage edits now is the one the dock shows.
    QCOMPARE(dock->shownPanel(), dock->panel(WidgetType::typeId(WidgetType::PopupWindow)));
    lookAtPanel(QStringLiteral("popup window"));
    m_gallery.checkShownFieldsFilled(QStringLiteral("panel popup window"), dock->shownPanel());

    // The stage's own loading bar.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(child()->scene()->progressItem);
    doc->selectItems({child()->scene()->progressItem});
    QCOMPARE(dock->shownPanel(), dock->panel(WidgetType::typeId(WidgetType::LoadingBar)));
    lookAtPanel(QStringLiteral("loading bar"));
    m_gallery.checkShownFieldsFilled(QStringLiteral("panel loading bar"), dock->shownPanel());
    m_gallery.checkNotEditable(QStringLiteral("panel loading bar"), dock->shownPanel(), "pNameLineEdit");

    // Every kind with a panel has had its panel drawn.
    for (const ItemKind &kind : ItemKind::all()) {
        if (kind.panel.create && !m_panelsSeen.contains(dock->panel(kind.itemType())))
            m_gallery.failures << QStringLiteral("the panel of the item kind %1 is never drawn").arg(kind.type);
    }

    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::editStates()
{
    QVERIFY(openProject());
    MainWindow *window = m_app->window.get();
    LxDocument *doc = document();
    LxScene *scene = child()->scene();
    auto *page = new FakeWebMapPage;
    scene->webMapWidget()->setPage(page);
    doc->enterEditStatus(LxDocument::GlobalSkin);
    // The kinds with a layer of their own, placed unless there.
    WidgetItem *mapViewer = layerItem(LxDocument::MapItems, "pMapBtn", {60, 260});
    WidgetItem *webMap = layerItem(LxDocument::WebMap, "pGMapBtn", {620, 300});
    QVERIFY(mapViewer && webMap);
    const auto open = [&](WidgetItem *item) { openLayerOf(item); };

    // The component list names what each state edits.
    auto *pages = window->dataDock()->findChild<QToolBox *>(QStringLiteral("pToolBox"));
    QVERIFY(pages);
    pages->setCurrentIndex(pages->count() - 1);
    doc->enterEditStatus(LxDocument::GlobalSkin);
    lookAtMainWindow(QStringLiteral("global skin"), true);
    lookAtStage(QStringLiteral("stage"));
    doc->setCurrentPano(doc->panoModel.panoAt(0));
    doc->enterEditStatus(LxDocument::PanoramaItems);
    lookAtMainWindow(QStringLiteral("panorama items"));
    open(mapViewer);
    QCOMPARE(doc->editState, int(LxDocument::MapItems));
    lookAtMainWindow(QStringLiteral("map items"));
    open(webMap);
    page->finishLoading(true);
    QTRY_COMPARE_WITH_TIMEOUT(doc->editState, int(LxDocument::WebMap), workWaitMs);
    lookAtMainWindow(QStringLiteral("web map"));
    doc->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(!doc->popWndModel.records.isEmpty());
    doc->setCurrentPopWnd(dynamic_cast<PopWindow *>(doc->popWndModel.records.first()));
    doc->enterEditStatus(LxDocument::PopupWindowItems);
    lookAtMainWindow(QStringLiteral("popup window items"));

    // A tour on the timeline, still and playing.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    doc->setCurrentTour(doc->tourModel.records.first());
    doc->enterEditStatus(LxDocument::TourTimeline);
    QTRY_VERIFY_WITH_TIMEOUT(window->timeLineDock()->isVisible(), workWaitMs);
    lookAtMainWindow(QStringLiteral("tour timeline"));
    // The layer list names what it lists in its header, as the key-frame
    // editor beside it numbers the seconds in its ruler.
    LayerEditor *layers = window->timeLineWidget()->layerEditor();
    const QImage header = layers->grab(QRect(0, 0, layers->width(), 19)).toImage().convertToFormat(QImage::Format_RGB32);
    const QColor headerGround = groundOf(header, areaOf(header));
    if (contrast(inkOf(header, areaOf(header), headerGround), headerGround) < 4.5)
        m_gallery.failures << QStringLiteral("main window tour timeline: the layer list's header is a bar with no caption");
    // The last layer's row holds its name whole: none of the name's ink
    // lies below the row, on the list's white.
    {
        const QImage list = layers->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor white(Qt::white);
        const QRect whole = areaOf(list);
        // Measured in the picture's own pixels, below the header.
        const QRect rowEdge = pixelsOf(list, QRect(3, 20, 1, whole.height() - 20));
        int rowBottom = -1;
        for (int y = rowEdge.top(); y <= rowEdge.bottom(); ++y) {
            if (list.pixelColor(rowEdge.left(), y) != white)
                rowBottom = y;
        }
        const LxTour *tour = document()->currentTour;
        QVERIFY(tour && !tour->layers.isEmpty() && rowBottom > rowEdge.top());
        const QString layerName = tour->layers.last()->name;
        const int nameWidth = QFontMetrics(layers->font()).horizontalAdvance(layerName);
        const QRect nameColumns =
            pixelsOf(list, QRect(42, 0, std::min(whole.width() - 42, nameWidth + 1), whole.height()));
        int lowest = -1;
        for (int y = rowBottom + 1; y < list.height(); ++y) {
            for (int x = nameColumns.left(); x <= nameColumns.right(); ++x) {
                if (contrast(list.pixelColor(x, y), white) >= 3.0)
                    lowest = y;
            }
        }
        if (lowest >= 0)
            m_gallery.failures << QStringLiteral("main window tour timeline: the layer row \"%1\" cuts its name: the "
                                                 "row ends at %2, the name's ink reaches %3")
                                      .arg(layerName)
                                      .arg(rowBottom)
                                      .arg(lowest);
    }
    auto *play = window->timeLineWidget()->findChild<QToolButton *>(QStringLiteral("pPlayBtn"));
    QVERIFY(play);
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::qWait(300);
    lookAtMainWindow(QStringLiteral("tour playing"));
    auto *stop = window->timeLineWidget()->findChild<QToolButton *>(QStringLiteral("pSoundBtn"));
    QVERIFY(stop);
    if (stop->isVisible())
        QTest::mouseClick(stop, Qt::LeftButton);
    else
        emit doc->stop();

    // The resource library beside the data management dock, as the tool
    // bar shows it.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    auto *showResources = window->findChild<QAction *>(QStringLiteral("actionResourcesWindow"));
    QVERIFY(showResources);
    if (window->resourceDock()->isHidden())
        showResources->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window->resourceDock()->isVisible(), workWaitMs);
    lookAtMainWindow(QStringLiteral("resources shown"));
    showResources->trigger();
    pages->setCurrentIndex(0);
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::menus()
{
    for (QAction *title : m_app->window->menuBar()->actions()) {
        if (QMenu *menu = title->menu())
            m_gallery.lookAtMenu(QStringLiteral("menu ") + title->text().remove(QLatin1Char('&')), menu);
    }
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::startPage()
{
    // The recent projects as an author may find them: a project saved onto
    // a stick under its own name, its original gone since, and long names.
    RecentFilesMenu *recent = m_app->window->recentFilesMenu();
    const QStringList listed = recent->files();
    const auto restore = qScopeGuard([recent, listed] {
        recent->clearMenu();
        for (auto path = listed.crbegin(); path != listed.crend(); ++path)
            recent->addRecentFile(*path);
    });
    const QDir work(m_app->work.path());
    const QString gone = work.filePath(QStringLiteral("Tours/Shop/Shop.lx"));
    const QString kept = work.filePath(QStringLiteral("stick that the author carries to the shop/Shop/Shop.lx"));
    const QString museum =
        work.filePath(QStringLiteral("Tours/Museum/The Museum of Modern Panoramas and Its Garden.lx"));
    for (const QString &path : {kept, museum}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    recent->clearMenu();
    for (const QString &path : {gone, museum, kept})
        recent->addRecentFile(path);

    StartPageDlg page(m_app->window.get());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, workWaitMs));
    m_gallery.look(QStringLiteral("start page"), &page);
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

// A project that names forty pictures not there, opened as the author
// opens it: its warning keeps to the screen, counts the pictures, and shows
// every one of them in the box, in its text or in the scrolling list under
// it.
void TestGallery::messageNamingManyFiles()
{
    const QString before = child() ? child()->document()->filePath : QString();
    const QDir folder(m_app->work.filePath(QStringLiteral("Missing pictures")));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString path = folder.filePath(QStringLiteral("Missing pictures.lx"));
    constexpr int count = 40;
    QStringList pictures;
    {
        LxDocument made(path);
        for (int i = 1; i <= count; ++i) {
            auto *pano = new LxPanoInfo;
            pano->name = QStringLiteral("Room %1").arg(i);
            pano->path = folder.filePath(QStringLiteral("pano/the room on the first floor %1.jpg").arg(i));
            pano->width = 2000;
            pano->height = 1000;
            made.panoModel.appendPano(pano);
            pictures << QDir::toNativeSeparators(pano->path);
        }
        QVERIFY(ProjectSerializer(&made).save(path));
    }

    UiServices *fake = UiServices::install(nullptr);
    bool shown = false;
    const bool opened = whileShown(
        [&](QWidget *box) {
            shown = true;
            const QString name = QStringLiteral("message naming %1 files").arg(count);
            m_gallery.look(name, box);
            QString texts;
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->isVisible())
                    texts += label->text() + QLatin1Char('\n');
            }
            if (!texts.contains(QString::number(count)))
                m_gallery.failures << QStringLiteral("%1: its text does not count the files").arg(name);
            for (QTextEdit *list : box->findChildren<QTextEdit *>()) {
                if (list->isVisible())
                    texts += list->toPlainText() + QLatin1Char('\n');
            }
            for (const QString &picture : std::as_const(pictures)) {
                if (!texts.contains(picture))
                    m_gallery.failures << QStringLiteral("%1: %2 not shown").arg(name, picture);
            }
        },
        [&] { m_app->window->openProjectFile(path); });
    UiServices::install(fake);
    QVERIFY(opened && shown);

    // The project goes again, and the one open before comes back.
    MdiChild *missing = child();
    QVERIFY(missing && missing->document()->filePath == path);
    m_app->ui.messageAnswers << QMessageBox::Discard;
    missing->close();
    MainWindowFixture::settle();
    m_app->ui.messageAnswers.clear();
    const auto stillOpen = [&] {
        const QList<MdiChild *> windows = m_app->window->projectWindows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [&](const MdiChild *window) { return window->document()->filePath == path; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(!stillOpen(), workWaitMs);
    if (!before.isEmpty())
        QVERIFY(m_app->window->openProjectFile(before));
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::scrollBarsLookAlike()
{
    // Of every picture taken above.
    m_gallery.checkOneScrollBarLook();
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::styleSheetsAreRead()
{
    styleWarnings.removeDuplicates();
    VERIFY_NO_FINDINGS(styleWarnings);
}

namespace {

// Where a caption's line of text stands: its middle, in the window's
// coordinates, as the caption's alignment places it.
double textLineMiddle(const QLabel *caption, const QWidget *window)
{
    const QRect box = caption->contentsRect();
    const int line = caption->fontMetrics().height();
    int top = box.top() + (box.height() - line) / 2;
    if (caption->alignment() & Qt::AlignTop)
        top = box.top();
    else if (caption->alignment() & Qt::AlignBottom)
        top = box.bottom() + 1 - line;
    return caption->mapTo(window, QPoint(0, 0)).y() + top + line / 2.0;
}

// The box a field shows its text in, as far as it is seen: a field's own,
// or the line edit inside a picker or slider, cut by the picker.
QRect textBoxOf(const QWidget *field, const QWidget *window)
{
    const QRect outer(field->mapTo(window, QPoint(0, 0)), field->size());
    if (qobject_cast<const QLineEdit *>(field) || qobject_cast<const QComboBox *>(field)
        || qobject_cast<const QAbstractSpinBox *>(field))
        return outer;
    const auto *inner = field->findChild<QLineEdit *>();
    if (!inner || !inner->isVisible())
        return QRect();
    return QRect(inner->mapTo(window, QPoint(0, 0)), inner->size()).intersected(outer);
}

// Every one-line caption that shares a row with a field (a text field,
// combo box, spin box, or a control holding a text field, beside it and
// overlapping at least half the caption's height) stands on the middle of
// the field's text box, within half a pixel.
void checkCaptionRows(QStringList &failures, const QString &name, QWidget *window)
{
    for (QLabel *caption : window->findChildren<QLabel *>()) {
        if (!caption->isVisible() || caption->window() != window->window() || caption->text().isEmpty()
            || caption->wordWrap() || caption->text().contains(QLatin1Char('\n')))
            continue;
        const QRect place(caption->mapTo(window, QPoint(0, 0)), caption->size());
        const QWidget *field = nullptr;
        QRect fieldBox;
        int nearest = 0;
        for (QObject *object : caption->parentWidget()->children()) {
            auto *sibling = qobject_cast<QWidget *>(object);
            if (!sibling || !sibling->isVisible() || sibling == caption)
                continue;
            const QRect box = textBoxOf(sibling, window);
            const QRect whole(sibling->mapTo(window, QPoint(0, 0)), sibling->size());
            if (box.isEmpty() || 2 * (std::min(place.bottom(), whole.bottom()) - std::max(place.top(), whole.top()) + 1)
                                     < place.height())
                continue;
            int gap = -1;
            if (whole.left() > place.right())
                gap = whole.left() - place.right();
            else if (whole.right() < place.left())
                gap = place.left() - whole.right();
            if (gap >= 0 && (!field || gap < nearest)) {
                field = sibling;
                fieldBox = box;
                nearest = gap;
            }
        }
        if (!field)
            continue;
        const double off = textLineMiddle(caption, window) - (fieldBox.top() + fieldBox.height() / 2.0);
        if (std::abs(off) > 0.5)
            failures << QStringLiteral("%1: %2 \"%3\" stands %4 px %5 the middle of %6")
                            .arg(name, nameOf(caption), caption->text(), QString::number(std::abs(off), 'f', 1),
                                 off < 0 ? QStringLiteral("above") : QStringLiteral("below"), nameOf(field));
    }
}

} // namespace

// The menu bar's titles as each menu opens from the bar, its title drawn
// selected; the bar as it stands is looked at with every picture of the
// main window.
void TestGallery::menuBarTitlesOfOpenMenus()
{
    QVERIFY(openProject());
    MainWindow *window = m_app->window.get();
    QMenuBar *bar = window->menuBar();
    // Qt closes every open menu when the program stops being the active one.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), workWaitMs);
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        if (!menu || !title->isVisible() || !title->isEnabled())
            continue;
        const QString name = QStringLiteral("menu bar - %1 open").arg(title->text().remove(QLatin1Char('&')));
        bar->setActiveAction(title);
        QVERIFY2(QTest::qWaitForWindowExposed(menu, workWaitMs), qPrintable(name));
        const QImage shot = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        m_gallery.save(name, shot);
        m_gallery.checkMenuBarTitles(name, shot, bar, QPoint(0, 0));
        menu->close();
        QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), workWaitMs);
    }
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

// The tool tips of the tool box's tools, the one place that names them, and
// of a property panel's button, where the sheets around them give their own
// grounds.
void TestGallery::toolTipsOfToolBoxAndPanel()
{
    QVERIFY(openProject());
    MainWindow *window = m_app->window.get();
    LxDocument *doc = document();
    doc->enterEditStatus(LxDocument::GlobalSkin);
    ToolBoxDockWidget *tools = window->toolBoxDock();
    QTRY_VERIFY_WITH_TIMEOUT(tools->isVisible(), workWaitMs);
    QToolButton *tool = nullptr;
    for (QToolButton *button : tools->findChildren<QToolButton *>()) {
        if (!tool && button->isVisible() && button->isEnabled() && !button->toolTip().isEmpty())
            tool = button;
    }
    QVERIFY(tool);
    QVERIFY(m_gallery.lookAtToolTip(QStringLiteral("tool tip - tool box ") + tool->toolTip(), tool));

    // A button with a tip in the panel of the skin's first item that has
    // one, a button placed for it where none has (the hint editor's).
    PropertyDockWidget *dock = window->propertyDock();
    const auto tippedButton = [dock]() -> QAbstractButton * {
        QWidget *panel = dock->shownPanel();
        for (QAbstractButton *button : panel ? panel->findChildren<QAbstractButton *>() : QList<QAbstractButton *>()) {
            if (button->isVisible() && !button->toolTip().isEmpty())
                return button;
        }
        return nullptr;
    };
    QAbstractButton *tipped = nullptr;
    for (WidgetItem *item : std::as_const(doc->stageItems)) {
        doc->selectItems({item});
        QCoreApplication::processEvents();
        if ((tipped = tippedButton()))
            break;
    }
    if (!tipped) {
        QVERIFY(m_app->placeWithTool("pButtonBtn", QPointF(60, 120)));
        QCoreApplication::processEvents();
        tipped = tippedButton();
    }
    QVERIFY2(tipped, "the button's panel has no button with a tool tip");
    QVERIFY(m_gallery.lookAtToolTip(QStringLiteral("tool tip - panel ") + tipped->toolTip(), tipped));
    child()->scene()->clearSelection();
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::captionsStandOnTheirFieldsRows()
{
    MainWindow *window = m_app->window.get();
    PropertyDockWidget *dock = window->propertyDock();
    LxDocument *doc = document();
    dock->setFloating(true);
    dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(dock, workWaitMs));

    // Each kind's panel, as the dock shows it for one item of the kind.
    QVector<WidgetItem *> items = doc->stageItems;
    for (LxPanoInfo *record : doc->panoModel.records + doc->mapModel.records)
        items += record->items;
    for (WidgetItem *popup : std::as_const(doc->popWndModel.records))
        items += popup;
    QSet<QWidget *> seen;
    for (WidgetItem *item : std::as_const(items)) {
        doc->selectItems({item});
        QCoreApplication::processEvents();
        QWidget *panel = dock->shownPanel();
        if (!panel || seen.contains(panel))
            continue;
        seen.insert(panel);
        checkCaptionRows(m_gallery.failures, QStringLiteral("panel of ") + item->name, dock);
    }
    QVERIFY(seen.size() >= 10);
    dock->setFloating(false);

    {
        PubSetDlg dialog(window, doc);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, workWaitMs));
        auto *tabs = dialog.findChild<QTabWidget *>();
        QVERIFY(tabs);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            checkCaptionRows(m_gallery.failures, QStringLiteral("dialog publish settings, ") + tabs->tabText(tab),
                             &dialog);
        }
    }
    ButtonItem item;
    ActMenu menu(window);
    menu.setDocument(doc);
    menu.setModel(&item.actionModel);
    LxActPopupImage popImage;
    QVERIFY(whileShown(
        [&](QWidget *dialog) { checkCaptionRows(m_gallery.failures, QStringLiteral("dialog popup image"), dialog); },
        [&] { menu.editAction(&popImage, LxAction::KindPopImage); }));
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::startPageButtonsShowWhatTheyDo()
{
    StartPageDlg page(m_app->window.get());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, workWaitMs));
    const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto area = [&page](const char *name) {
        const auto *button = page.findChild<QPushButton *>(QLatin1String(name));
        return button ? QRect(button->mapTo(&page, QPoint(0, 0)), button->size()) : QRect();
    };

    // The skip button's icon, against the ground painted behind it.
    const QRect skip = area("nextButton");
    QVERIFY(!skip.isEmpty());
    const QColor skipGround = groundOf(shot, skip);
    const double seen = contrast(inkOf(shot, skip, skipGround), skipGround);
    if (seen < 3.0)
        m_gallery.failures << QStringLiteral("start page: the skip icon: contrast %1:1 on %2, below 3:1")
                                  .arg(QString::number(seen, 'f', 2), skipGround.name());

    // "Open Project" is a button: a face of its own on the page.
    const QRect open = area("openProject");
    QVERIFY(!open.isEmpty());
    const QColor face = groundOf(shot, open.adjusted(2, 2, -2, -2));
    const QColor page_ = groundOf(shot, QRect(open.left() - 30, open.top(), 25, open.height()));
    if (contrast(face, page_) < 1.3)
        m_gallery.failures << QStringLiteral("start page: \"Open Project\" shows no button face (%1 on the page's %2)")
                                  .arg(face.name(), page_.name());
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::stagePanelWithoutProject()
{
    // As the main window leaves the property dock while no project is open:
    // no document, disabled.
    PropertyDockWidget dock;
    dock.setDocument(nullptr);
    dock.setEnabled(false);
    dock.resize(dock.maximumWidth(), 300);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock, workWaitMs));
    m_gallery.look(QStringLiteral("panel stage without a project"), &dock);
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

// The action list's menu opened down to its third level, where the
// property dock stands: at the screen's right edge. Each submenu draws its
// frame, and none covers the entry it opened from.
void TestGallery::actionMenuLevelsStandApart()
{
    QWidget *panel = m_app->window->propertyDock()->panel(WidgetType::typeId(WidgetType::Button));
    QVERIFY(panel);
    auto *actions = panel->findChild<LxActWidget *>();
    QVERIFY(actions);
    auto *add = actions->findChild<QPushButton *>(QStringLiteral("pBtnAdd"));
    QVERIFY(add && add->menu());
    QMenu *top = add->menu();
    const QRect screen = top->screen()->availableGeometry();

    // A key sent straight to a menu, as the test sends it, comes before the
    // X server's notices that a person's key would follow: each menu is
    // used once the server has answered every request and its notices are
    // taken in.
    const auto placed = [](QMenu *menu) {
        if (!QTest::qWaitForWindowExposed(menu, workWaitMs))
            return false;
        QGuiApplication::sync();
        return true;
    };
    const auto openSubmenu = [&placed](QMenu *menu, const QString &entry) -> QMenu * {
        for (QAction *action : menu->actions()) {
            if (action->text() != entry || !action->menu())
                continue;
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Right);
            return placed(action->menu()) ? action->menu() : nullptr;
        }
        return nullptr;
    };
    // Qt closes every open menu when the program stops being the active
    // one, as a window closed a moment before (the last look's) can still
    // make it: the main window takes the focus, and the server's notices are
    // taken in, before the menu opens.
    m_app->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window.get(), workWaitMs));
    QGuiApplication::sync();
    // Where the add button of a docked panel is: low on the right.
    top->popup(QPoint(screen.right() - 60, screen.bottom() - 100));
    QVERIFY(placed(top));
    QMenu *second = openSubmenu(top, QStringLiteral("Add Mouse Action"));
    QVERIFY(second);
    QMenu *third = openSubmenu(second, QStringLiteral("Scene Action"));
    QVERIFY(third);
    // A menu closed on the way has nothing to stand apart from.
    QVERIFY(top->isVisible() && second->isVisible());

    const QList<QMenu *> chain{top, second, third};
    for (int level = 1; level < chain.size(); ++level) {
        QMenu *menu = chain[level];
        const QString name = QStringLiteral("action menu \"%1\"").arg(menu->title());
        const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        m_gallery.save(QStringLiteral("menu action ") + menu->title(), shot);
        const QRect whole = areaOf(shot);
        const QColor ground = groundOf(shot, whole.adjusted(4, 4, -4, -4));
        const double edge = contrast(inkOf(shot, QRect(0, whole.height() / 2 - 5, 1, 10), ground), ground);
        if (edge < 1.3)
            m_gallery.failures << QStringLiteral("%1 draws no frame (edge %2:1 against its ground)")
                                      .arg(name, QString::number(edge, 'f', 2));
        for (QAction *action : menu->actions()) {
            const QRect area = menu->actionGeometry(action);
            const QColor entryGround = groundOf(shot, area);
            const double ratio = contrast(inkOf(shot, area, entryGround), entryGround);
            if (action->isVisible() && ratio < 4.5)
                m_gallery.failures << QStringLiteral("%1: entry \"%2\": contrast %3:1 on %4, below 4.5:1")
                                          .arg(name, action->text(), QString::number(ratio, 'f', 2),
                                               entryGround.name());
        }
        // Beside each menu above it: their frames may meet, no more.
        for (int above = 0; above < level; ++above) {
            const QRect covered = menu->geometry().intersected(chain[above]->geometry());
            if (covered.width() > 3)
                m_gallery.failures << QStringLiteral("%1 covers %2 px of \"%3\"")
                                          .arg(name)
                                          .arg(covered.width())
                                          .arg(above == 0 ? QStringLiteral("the action menu") : chain[above]->title());
        }
    }
    top->close();
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::fileDialogsFromListsAndMenus()
{
    QVERIFY(openProject());
    MainWindow *window = m_app->window.get();
    LxDocument *doc = document();
    // Qt's own dialogs, as the program shows them.
    UiServices *standIns = UiServices::install(nullptr);
    const auto lookFrom = [&](const QString &place, const std::function<void()> &open) {
        const QString name = QStringLiteral("file dialog from %1").arg(place);
        if (!whileShown([&](QWidget *dialog) { m_gallery.look(name, dialog); }, open))
            m_gallery.failures << QStringLiteral("%1: no dialog opened").arg(name);
    };
    auto *pages = window->dataDock()->findChild<QToolBox *>(QStringLiteral("pToolBox"));
    QVERIFY(pages);
    pages->setCurrentWidget(window->panoList());
    auto *importFlat = window->panoList()->findChild<QAction *>(QStringLiteral("pFlatAction"));
    QVERIFY(importFlat);
    lookFrom(QStringLiteral("the panorama list"), [importFlat] { importFlat->trigger(); });
    pages->setCurrentWidget(window->mapList());
    auto *addMap = window->mapList()->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
    QVERIFY(addMap);
    lookFrom(QStringLiteral("the map list"), [addMap] { addMap->click(); });
    pages->setCurrentIndex(0);
    auto *open = window->findChild<QAction *>(QStringLiteral("actionOpen"));
    QVERIFY(open);
    lookFrom(QStringLiteral("the main window"), [open] { open->trigger(); });
    lookFrom(QStringLiteral("the project window"), [this] { child()->saveAs(); });
    {
        // The stage's menu of a right click on the viewer.
        DataSelectQMenu menu(doc->panoModel.records, DataSelectQMenu::Panoramas);
        menu.setDocument(doc);
        lookFrom(QStringLiteral("the stage's panorama menu"), [&menu] { menu.importImages(0); });
    }
    {
        StartPageDlg page(window);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, workWaitMs));
        auto *openProjectButton = page.findChild<QPushButton *>(QStringLiteral("openProject"));
        QVERIFY(openProjectButton);
        lookFrom(QStringLiteral("the start page"), [openProjectButton] { openProjectButton->click(); });
    }
    UiServices::install(standIns);
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::checkShowsTourAsViewersSeeIt(const QString &name)
{
    LxScene *scene = child()->scene();
    // The whole stage, as a viewer's screen shows it: the author's view of a
    // small screen shows a part of it, which the items may fill.
    QGraphicsView wholeStage(scene);
    wholeStage.setAttribute(Qt::WA_DontShowOnScreen);
    wholeStage.setFrameShape(QFrame::NoFrame);
    wholeStage.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wholeStage.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QRectF stage = scene->stageFrame->sceneBoundingRect();
    wholeStage.setSceneRect(stage);
    wholeStage.resize(stage.size().toSize());
    wholeStage.show();
    QGraphicsView *view = &wholeStage;
    QWidget *viewport = view->viewport();
    QCoreApplication::processEvents();
    const QImage shot = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = scene->panoPlayer->grab().toImage().convertToFormat(QImage::Format_RGB32);
    m_gallery.save(name + QStringLiteral(" stage"), shot);
    const QPoint viewerCorner = view->mapFromScene(scene->panoProxy->scenePos());
    const QRect sight = areaOf(drawn).translated(viewerCorner).intersected(viewport->rect());
    // What a viewer sees over the panorama: the items of the skin and of the
    // panorama standing on it (and the stage's own lock button).
    QList<QPair<WidgetItem *, QRect>> shownItems;
    QRegion covered(view->mapFromScene(scene->lockProxy->sceneBoundingRect()).boundingRect());
    for (QGraphicsItem *item : scene->items()) {
        auto *widget = dynamic_cast<WidgetItem *>(item);
        if (!widget || !widget->isVisible() || !scene->panoProxy->isAncestorOf(widget))
            continue;
        const QRectF area = widget->sceneBoundingRect().united(widget->mapRectToScene(widget->childrenBoundingRect()));
        const QRect onView = view->mapFromScene(area).boundingRect().adjusted(-1, -1, 1, 1);
        shownItems << qMakePair(widget, onView);
        covered += onView;
    }
    const auto differ = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))}) > 6;
    };
    // The panorama wherever nothing of the tour stands on it.
    int compared = 0;
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = sight.top(); y <= sight.bottom(); ++y) {
        for (int x = sight.left(); x <= sight.right(); ++x) {
            if (covered.contains(QPoint(x, y)))
                continue;
            ++compared;
            if (differ(pixelAt(shot, {x, y}), pixelAt(drawn, {x - viewerCorner.x(), y - viewerCorner.y()}))) {
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
        }
    }
    if (compared < sight.width() * sight.height() / 10)
        m_gallery.failures << QStringLiteral("%1: the panorama is out of sight (%2 pixels seen)").arg(name).arg(compared);
    else if (differing > compared / 200)
        m_gallery.failures << QStringLiteral("%1: %2 of the %3 pixels of the panorama where no item of the tour stands "
                                             "are not as the viewer draws them (the first at %4,%5: %6 for %7): "
                                             "something covers the tour")
                                  .arg(name)
                                  .arg(differing)
                                  .arg(compared)
                                  .arg(first.x())
                                  .arg(first.y())
                                  .arg(QColor(pixelAt(shot, first)).name(),
                                       QColor(pixelAt(drawn, first - viewerCorner)).name());
    // What stands in the editor for what the viewers see: the boxes of the
    // map viewer and the web map show their colour over the panorama and no
    // caption or editing hint, and an item with nothing of its own to show
    // yet (an image without a picture, a Flash movie, a video without a
    // poster above its bar) lets the panorama through, with no kind's name
    // or file icon in its place.
    for (const auto &[item, onView] : std::as_const(shownItems)) {
        // Where the item shows the fill over the panorama, in its content's
        // coordinates; a transparent fill for nothing.
        QColor fill = Qt::transparent;
        QRectF area(0, 0, item->rect().width(), item->rect().height());
        if (auto *map = dynamic_cast<MapItem *>(item)) {
            fill = map->bgColor;
        } else if (auto *web = dynamic_cast<GMapItem *>(item)) {
            fill = web->backgroundColor;
        } else if (auto *video = dynamic_cast<VideoItem *>(item)) {
            if (!video->showsPlaceholder())
                continue;
            if (video->style == VideoItem::StandardStyle)
                area.setHeight(area.height() - 20);
        } else if (auto *image = dynamic_cast<ImageItem *>(item)) {
            if (image->hasPicture())
                continue;
        } else if (!dynamic_cast<FlashItem *>(item)) {
            continue;
        }
        QRegion others;
        for (const auto &[other, otherOnView] : std::as_const(shownItems)) {
            if (other != item)
                others += otherOnView;
        }
        // Clear of the box's border and of the video's bar.
        const QRectF inside = area.translated(item->margin / 2, item->margin / 2).adjusted(2, 2, -2, -2);
        const QRect insideOnView = view->mapFromScene(item->mapRectToScene(inside))
                                       .boundingRect()
                                       .adjusted(1, 1, -1, -1)
                                       .intersected(sight);
        int seen = 0;
        int marked = 0;
        for (int y = insideOnView.top(); y <= insideOnView.bottom(); ++y) {
            for (int x = insideOnView.left(); x <= insideOnView.right(); ++x) {
                if (others.contains(QPoint(x, y)))
                    continue;
                ++seen;
                const QColor expected = over(fill, QColor(pixelAt(drawn, {x - viewerCorner.x(), y - viewerCorner.y()})));
                if (differ(pixelAt(shot, {x, y}), expected.rgb()))
                    ++marked;
            }
        }
        if (seen > 0 && marked > seen / 100)
            m_gallery.failures << QStringLiteral("%1: %2 shows more than its viewers see (%3 of %4 pixels): "
                                                 "a placeholder or an editing hint over the tour")
                                      .arg(name, item->name)
                                      .arg(marked)
                                      .arg(seen);
    }
}

void TestGallery::toursPlayAsViewersSeeThem()
{
    QVERIFY(openProject());
    MainWindow *window = m_app->window.get();
    LxDocument *doc = document();
    GMap2 *liveMap = child()->scene()->webMapWidget();
    if (!liveMap->page())
        liveMap->setPage(new FakeWebMapPage);
    auto *page = qobject_cast<FakeWebMapPage *>(liveMap->page());
    QVERIFY(page);
    WidgetItem *mapViewer = layerItem(LxDocument::MapItems, "pMapBtn", {60, 260});
    WidgetItem *webMap = layerItem(LxDocument::WebMap, "pGMapBtn", {620, 300});
    QVERIFY(mapViewer && webMap);
    // Items with nothing of their own to show yet, as new ones stand on the
    // skin.
    for (const auto &[tool, onStage] : {std::pair{"m_ImageItem", QPointF(160, 120)},
                                        std::pair{"pFlashBtn", QPointF(560, 120)},
                                        std::pair{"pVideoBtn", QPointF(680, 120)}}) {
        const bool onSkin = std::any_of(doc->stageItems.cbegin(), doc->stageItems.cend(), [tool = tool](WidgetItem *item) {
            const ItemKind *kind = ItemKind::forItemType(item->type());
            return kind && qstrcmp(kind->tool.button, tool) == 0;
        });
        if (!onSkin) {
            doc->enterEditStatus(LxDocument::GlobalSkin);
            QVERIFY2(m_app->placeWithTool(tool, onStage), tool);
        }
    }
    auto *tours = window->tourList()->findChild<QTableView *>(QStringLiteral("pTableView"));
    auto *play = window->timeLineWidget()->findChild<QToolButton *>(QStringLiteral("pPlayBtn"));
    auto *stop = window->timeLineWidget()->findChild<QToolButton *>(QStringLiteral("pSoundBtn"));
    QVERIFY(tours && play && stop);
    QVERIFY(!doc->tourModel.records.isEmpty() && !doc->popWndModel.records.isEmpty());

    const struct
    {
        int state;
        const char *name;
    } states[] = {
        {LxDocument::GlobalSkin, "the global skin"},
        {LxDocument::PanoramaItems, "a panorama"},
        {LxDocument::MapItems, "the map"},
        {LxDocument::WebMap, "the web map"},
        {LxDocument::PopupWindowItems, "a popup window"},
    };
    for (const auto &from : states) {
        switch (from.state) {
        case LxDocument::MapItems:
            openLayerOf(mapViewer);
            break;
        case LxDocument::WebMap:
            openLayerOf(webMap);
            if (liveMap->loading)
                page->finishLoading(true);
            break;
        case LxDocument::PopupWindowItems: {
            // As the author leaves it: the window edited and selected, its
            // grips showing.
            doc->enterEditStatus(LxDocument::GlobalSkin);
            auto *popup = dynamic_cast<PopWindow *>(doc->popWndModel.records.first());
            doc->setCurrentPopWnd(popup);
            doc->enterEditStatus(LxDocument::PopupWindowItems);
            doc->selectItems({popup});
            break;
        }
        case LxDocument::PanoramaItems:
            doc->setCurrentPano(doc->panoModel.panoAt(0));
            doc->enterEditStatus(LxDocument::PanoramaItems);
            break;
        default:
            doc->enterEditStatus(from.state);
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(doc->editState, from.state, workWaitMs);
        // Played from the Tour List: the tour chosen and opened on the
        // timeline, then its play button.
        const QModelIndex row = tours->model()->index(0, 0);
        emit tours->clicked(row);
        emit tours->doubleClicked(row);
        QTRY_COMPARE_WITH_TIMEOUT(doc->editState, int(LxDocument::TourTimeline), workWaitMs);
        QTest::mouseClick(play, Qt::LeftButton);
        QTest::qWait(300);
        const QString name = QStringLiteral("tour playing after %1").arg(QLatin1String(from.name));
        lookAtMainWindow(name);
        checkShowsTourAsViewersSeeIt(name);
        if (stop->isVisible())
            QTest::mouseClick(stop, Qt::LeftButton);
        else
            emit doc->stop();
        checkShowsTourAsViewersSeeIt(QStringLiteral("tour stopped after %1").arg(QLatin1String(from.name)));
    }
    doc->enterEditStatus(LxDocument::GlobalSkin);
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::webMapWithoutEngine()
{
    if (WebEngine::isLoaded())
        QFAIL("the web engine started earlier in this run");
    // Without its resources the engine cannot start.
    qputenv("QTWEBENGINE_RESOURCES_PATH", "/nonexistent");
    QVERIFY(openProject());
    // A project window of its own, whose web map has not been loaded yet.
    const QString samples = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sample"));
    const QString copy = m_app->work.filePath(QStringLiteral("ShopWithoutEngine"));
    QVERIFY(copyFolder(QDir(samples).filePath(QStringLiteral("Shop")), copy));
    QVERIFY(m_app->window->openProjectFile(QDir(copy).filePath(QStringLiteral("Shop.lx"))));
    QCoreApplication::processEvents();
    LxDocument *doc = document();
    QCOMPARE(QFileInfo(doc->filePath).absolutePath(), QFileInfo(copy).absoluteFilePath());
    WidgetItem *webMap = layerItem(LxDocument::WebMap, "pGMapBtn", {620, 300});
    QVERIFY(webMap);
    openLayerOf(webMap);
    GMap2 *liveMap = child()->scene()->webMapWidget();
    QTRY_VERIFY_WITH_TIMEOUT(!liveMap->loading, 3 * workWaitMs);
    QVERIFY(!liveMap->loadOk);
    QTRY_COMPARE_WITH_TIMEOUT(doc->editState, int(LxDocument::WebMap), workWaitMs);
    QCoreApplication::processEvents();
    lookAtScreen(QStringLiteral("screen web map without engine"));
    // What the map shows in its place: why it is blank, over the whole of
    // it, whole and readable.
    QCOMPARE(liveMap->size(), webMap->rect().size().toSize());
    m_gallery.lookOnce(QStringLiteral("web map without engine, the map"), liveMap);
    QLabel *reason = nullptr;
    for (QLabel *label : liveMap->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            reason = label;
    }
    QVERIFY2(reason, "the map shows no reason");
    const QRect reasonArea(reason->mapTo(liveMap, QPoint(0, 0)), reason->size());
    if (reasonArea.width() * reasonArea.height() < liveMap->width() * liveMap->height() * 9 / 10)
        m_gallery.failures << QStringLiteral("web map without engine: the reason takes %1 x %2 px of the map's %3 x %4")
                                  .arg(reasonArea.width())
                                  .arg(reasonArea.height())
                                  .arg(liveMap->width())
                                  .arg(liveMap->height());
    // What is missing, as the engine named it.
    if (!reason->text().contains(QLatin1String("/nonexistent")))
        m_gallery.failures << QStringLiteral("web map without engine: the reason does not say what is missing: \"%1\"")
                                  .arg(reason->text());
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
