// The gallery: every dialog, dock, property panel, menu and kind of message
// box as the author sees it, saved as a picture under the build folder
// (gallery/ there) on every run, and looked over by four checks:
// - contrast: a text's colour against the ground painted behind it, taken
//   from the picture, at least 4.5:1, or 3:1 for disabled text;
// - clipping: a caption's text fits the room its widget gives it (a check
//   box's and radio button's indicator counted), numbers in fields too;
// - reach: every enabled input lies inside its window, and a panel's inside
//   the property dock at the dock's width;
// - no blank button: every push and tool button shows a text or an icon.
// Style sheets Qt cannot read are reported as well: their warnings fail the
// run.
#include "actions/lxaction.h"
#include "actions/lxactpopupimage.h"
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/startpagedlg.h"
#include "app/updatedlg.h"
#include "browser/lxpopwndwidget.h"
#include "browser/panoramalisttipsdlg.h"
#include "browser/projectcreatorwizard.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "document/uiservices.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "mainwindowfixture.h"
#include "panels/actmenu.h"
#include "panels/lxactwidget.h"
#include "panels/squaredctrl.h"
#include "properties/propertydockwidget.h"
#include "publish/pubsetdlg.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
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
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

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

// The colour painted most often in the area of the picture.
QColor groundOf(const QImage &shot, const QRect &area)
{
    const QRect inside = area.intersected(shot.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[line[x] | 0xff000000u];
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

// The ink the text was painted in: the pixel of the area that stands out
// most from the ground (a glyph's stem carries the full colour).
QColor inkOf(const QImage &shot, const QRect &area, const QColor &ground)
{
    const QRect inside = area.intersected(shot.rect());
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
    const QString name = widget->objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget->objectName();
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), name);
}

bool isNumber(const QString &text)
{
    bool number = false;
    text.trimmed().toDouble(&number);
    return number;
}

// What a widget shows as text: the text, where it is drawn, and how much
// room it has (or -1 when it scrolls or is sized to its text).
struct ShownText
{
    QString text;
    QRect area;
    int needed = 0;
    int room = -1;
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
        area = area.marginsRemoved(margins).adjusted(2, 0, -2, 0);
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
        return true;
    }
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        if (box->title().isEmpty())
            return false;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        shown.area = title;
        shown.text = box->title();
        shown.needed = advance(box, shown.text);
        shown.room = std::min(title.right(), box->width() - 1) - std::max(title.left(), 0) + 1;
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
        return true;
    }
    return false;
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

class Gallery
{
public:
    // Saves the window's picture as <name>.png and checks what it shows.
    // reach: where inputs must lie, in the window's coordinates (its whole
    // rectangle when empty).
    void look(const QString &name, QWidget *window, QRect reach = QRect())
    {
        // A selection is drawn in the style's highlight pair, not in the
        // field's colours, and whether it shows depends on which window has
        // the focus when the picture is taken: the fields are read unselected.
        for (QLineEdit *edit : window->findChildren<QLineEdit *>())
            edit->deselect();
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(QStringLiteral(SKYLOOM_GALLERY_DIR));
        const QString file = QDir(QStringLiteral(SKYLOOM_GALLERY_DIR)).filePath(fileName(name));
        if (!shot.save(file))
            failures << QStringLiteral("%1: cannot write %2").arg(name, file);
        if (reach.isEmpty())
            reach = window->rect();
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *widget : std::as_const(widgets)) {
            if (widget->window() != window->window() || !widget->isVisible() || widget->width() < 2
                || widget->height() < 2)
                continue;
            checkWidget(name, window, shot, widget, reach);
        }
    }

    // The menu as it opens: every entry named, each readable on its ground.
    void lookAtMenu(const QString &name, QMenu *menu)
    {
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(QStringLiteral(SKYLOOM_GALLERY_DIR));
        shot.save(QDir(QStringLiteral(SKYLOOM_GALLERY_DIR)).filePath(fileName(name)));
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
            const QColor ground = groundOf(shot, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
            const int hueShift = std::abs(ink.hslHue() - hueOf.hslHue());
            const bool sameHue = ink.hslHue() >= 0 && std::min(hueShift, 360 - hueShift) <= 12;
            if (!sameHue || contrast(ink, ground) < 3.0)
                failures << QStringLiteral("%1: %2 draws disabled text in %3 (%4:1 on %5), not in the hue of %6")
                                .arg(name, nameOf(widget), ink.name(), QString::number(contrast(ink, ground), 'f', 2),
                                     ground.name(), hueOf.name());
        }
    }

    // Every titled group box of the window draws its frame: its left edge
    // stands out from the ground inside.
    void checkGroupFrames(const QString &name, QWidget *window)
    {
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
            if (!box->isVisible() || box->title().isEmpty() || box->isFlat())
                continue;
            const QRect rect(box->mapTo(window, QPoint(0, 0)), box->size());
            const QColor ground = groundOf(shot, rect.adjusted(6, 20, -6, -6));
            const QRect edge(rect.left(), rect.center().y() - 5, 3, 10);
            const double seen = contrast(inkOf(shot, edge, ground), ground);
            if (seen < 1.3)
                failures << QStringLiteral("%1: %2 draws no frame (edge %3:1 against its ground)")
                                .arg(name, nameOf(box), QString::number(seen, 'f', 2));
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

    QStringList failures;

private:
    static QString fileName(QString name)
    {
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        return name.toLower() + QStringLiteral(".png");
    }

    void checkContrast(const QString &name, const QString &what, const QColor &ink, const QColor &ground,
                       bool enabled)
    {
        const double ratio = contrast(over(ink, ground), ground);
        const double least = enabled ? 4.5 : 3.0;
        if (ratio < least)
            failures << QStringLiteral("%1: %2: contrast %3:1 (%4 on %5), below %6:1")
                            .arg(name, what, QString::number(ratio, 'f', 2), ink.name(), ground.name(),
                                 QString::number(least));
    }

    void checkWidget(const QString &name, QWidget *window, const QImage &shot, QWidget *widget, const QRect &reach)
    {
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
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && isBlank(button))
            failures << QStringLiteral("%1: %2 is a blank button").arg(name, nameOf(widget));
        if (widget->isEnabled() && isInput(widget)) {
            QRect seen = QRect(corner, widget->size()).intersected(reach);
            for (QWidget *holder = widget->parentWidget(); holder && holder != window; holder = holder->parentWidget())
                seen = seen.intersected(QRect(holder->mapTo(window, QPoint(0, 0)), holder->size()));
            // Wholly across, and at least half of it down (a field a few
            // pixels taller than its picker is still in reach).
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
    }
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

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_gallery.failures.clear(); }
    void cleanupTestCase();
    void dialogs();
    void messageBoxes();
    void docks();
    void propertyPanels();
    void menus();
    void startPage();
    void captionsStandOnTheirFieldsRows();
    void startPageButtonsShowWhatTheyDo();
    void stagePanelWithoutProject();
    void actionMenuLevelsStandApart();
    void styleSheetsAreRead();

private:
    MdiChild *child() const { return m_app->window->currentMdiChild(); }
    LxDocument *document() const { return child()->document(); }
    // Places an item with the tool box's tool at the stage point; null when
    // none was made.
    // The property dock, floating at its width and as tall as the shown
    // panel, looked at.
    void lookAtPanel(const QString &name);
    // Runs work on the dialog that open brings up, then closes it.
    bool whileShown(const std::function<void(QWidget *)> &work, const std::function<void()> &open);

    std::unique_ptr<MainWindowFixture> m_app;
    Gallery m_gallery;
};

void TestGallery::initTestCase()
{
    previousHandler = qInstallMessageHandler(listenForStyleWarnings);
    TestSupport::isolateConfiguration();
    // The program's own look: the Fusion style, at the font a desktop gives.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QFont platformFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    qInfo().noquote() << "gallery font:" << QFontInfo(QApplication::font()).family()
                      << QApplication::font().pointSizeF() << "pt; the platform's own:"
                      << QFontInfo(platformFont).family() << platformFont.pointSizeF() << "pt";
    ProjectCreatorWizard::setDesktopSize(QSize(1920, 1080));
    QDir(QStringLiteral(SKYLOOM_GALLERY_DIR)).removeRecursively();
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    m_app->window->setStyleSheet(QStringLiteral("QMainWindow::separator{width: 0;} "));
    m_app->window->resize(1200, 900);
    const QString samples = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sample"));
    const QString shop = m_app->work.filePath(QStringLiteral("Shop"));
    QVERIFY(copyFolder(QDir(samples).filePath(QStringLiteral("Shop")), shop));
    QVERIFY(m_app->window->openProjectFile(QDir(shop).filePath(QStringLiteral("Shop.lx"))));
    QVERIFY(child());
}

void TestGallery::cleanupTestCase()
{
    for (int i = 0; i < 4; ++i)
        m_app->ui.messageAnswers << QMessageBox::Discard;
    m_app.reset();
    qInstallMessageHandler(previousHandler);
}

bool TestGallery::whileShown(const std::function<void(QWidget *)> &work, const std::function<void()> &open)
{
    return TestSupport::whileModal(
        [&](QWidget *modal) {
            QVERIFY(QTest::qWaitForWindowExposed(modal));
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

void TestGallery::lookAtPanel(const QString &name)
{
    PropertyDockWidget *dock = m_app->window->propertyDock();
    QWidget *panel = dock->shownPanel();
    QVERIFY2(panel, qPrintable(name));
    int height = panel->sizeHint().height();
    if (auto *scroll = qobject_cast<QScrollArea *>(panel); scroll && scroll->widget()) {
        const QWidget *content = scroll->widget();
        height = std::max({content->minimumHeight(), content->sizeHint().height(),
                           content->childrenRect().bottom() + 1}) + 2 * scroll->frameWidth();
    }
    if (QWidget *title = dock->titleBarWidget())
        height += title->sizeHint().height();
    dock->resize(dock->maximumWidth(), height + 8);
    QCoreApplication::processEvents();
    m_gallery.look(QStringLiteral("panel ") + name, dock, dock->rect());
}

void TestGallery::dialogs()
{
    MainWindow *window = m_app->window.get();
    LxDocument *doc = document();

    {
        ProjectCreatorWizard wizard(window);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        m_gallery.look(QStringLiteral("dialog new project"), &wizard);
    }
    {
        PubSetDlg dialog(window, doc);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        m_gallery.look(QStringLiteral("dialog publish settings"), &dialog);
        m_gallery.checkGroupFrames(QStringLiteral("dialog publish settings"), &dialog);
    }
    {
        UpdateDlg dialog(window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        m_gallery.look(QStringLiteral("dialog update"), &dialog);
    }
    {
        PanoramaListTipsDlg dialog(window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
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
    MainWindow *window = m_app->window.get();
    // Each dock on its own, at its size in the window.
    const auto lookAtDock = [&](const QString &name, QDockWidget *dock) {
        const QSize size = dock->size().expandedTo(QSize(dock->minimumWidth(), 300));
        const bool floating = dock->isFloating();
        const bool hidden = dock->isHidden();
        dock->setFloating(true);
        dock->show();
        dock->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        m_gallery.look(name, dock);
        dock->setFloating(floating);
        dock->setHidden(hidden);
    };
    auto *pages = window->dataDock()->findChild<QToolBox *>(QStringLiteral("pToolBox"));
    QVERIFY(pages);
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        lookAtDock(QStringLiteral("dock data ") + pages->itemText(page), window->dataDock());
    }
    // The property dock's panels have a test of their own.
    for (QDockWidget *dock : window->findChildren<QDockWidget *>()) {
        if (dock != window->dataDock() && dock != window->propertyDock())
            lookAtDock(QStringLiteral("dock ") + (dock->objectName().isEmpty() ? dock->windowTitle() : dock->objectName()), dock);
    }
    VERIFY_NO_FINDINGS(m_gallery.failures);
}

void TestGallery::propertyPanels()
{
    MainWindow *window = m_app->window.get();
    PropertyDockWidget *dock = window->propertyDock();
    dock->setFloating(true);
    dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(dock));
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
        {"pTextArea", {300, 120}, "text area"},
        {"pCombox", {450, 120}, "combo box"},
        {"pFlashBtn", {560, 120}, "flash"},
        {"pVideoBtn", {680, 120}, "video"},
        {"pThumbnailBtn", {400, 540}, "thumbnail strip"},
        {"pFullScreenBar", {400, 460}, "navigation bar"},
        {"pGMapBtn", {620, 300}, "web map"},
        {"pMapBtn", {60, 260}, "map viewer"},
    };
    WidgetItem *mapViewer = nullptr;
    for (const auto &kind : skinKinds) {
        WidgetItem *item = m_app->placeWithTool(kind.tool, kind.click);
        if (qstrcmp(kind.tool, "pFullScreenBar") != 0)
            QVERIFY2(item, kind.tool);
        lookAtPanel(QLatin1String(kind.name));
        if (qstrcmp(kind.tool, "pMapBtn") == 0)
            mapViewer = item;
        // Fields the panel shows but never reads back.
        const QString panelName = QStringLiteral("panel ") + QLatin1String(kind.name);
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

    // A radar on the map viewer's map.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(mapViewer);
    const QPointF middle = mapViewer->mapToScene(mapViewer->rect().center());
    view->ensureVisible(QRectF(middle, QSizeF(1, 1)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(middle));
    TestSupport::doubleClickAt(view->viewport(), view->mapFromScene(middle));
    QCOMPARE(doc->editState, int(LxDocument::MapItems));
    QVERIFY(m_app->placeWithTool("pRadarBtn", frame->mapFromScene(mapViewer->mapToScene(QPointF(40, 40)))));
    lookAtPanel(QStringLiteral("radar"));

    // The pop-up window's own panel.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    auto *add = window->popupWindowList()->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
    QVERIFY(whileShown(
        [](QWidget *dialog) { dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); },
        [add] { QTest::mouseClick(add, Qt::LeftButton); }));
    QVERIFY(doc->currentPopWnd);
    doc->selectItems({doc->currentPopWnd});
    QCOMPARE(dock->shownPanel(), dock->panel(WidgetType::typeId(WidgetType::PopupWindow)));
    lookAtPanel(QStringLiteral("popup window"));

    dock->setFloating(false);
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
    StartPageDlg page(m_app->window.get());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    m_gallery.look(QStringLiteral("start page"), &page);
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

void TestGallery::captionsStandOnTheirFieldsRows()
{
    MainWindow *window = m_app->window.get();
    PropertyDockWidget *dock = window->propertyDock();
    LxDocument *doc = document();
    dock->setFloating(true);
    dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(dock));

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
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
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
    QVERIFY(QTest::qWaitForWindowExposed(&page));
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
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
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

    const auto openSubmenu = [](QMenu *menu, const QString &entry) -> QMenu * {
        for (QAction *action : menu->actions()) {
            if (action->text() != entry || !action->menu())
                continue;
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Right);
            if (!QTest::qWaitForWindowExposed(action->menu()))
                return nullptr;
            return action->menu();
        }
        return nullptr;
    };
    // Where the add button of a docked panel is: low on the right.
    top->popup(QPoint(screen.right() - 60, screen.bottom() - 100));
    QVERIFY(QTest::qWaitForWindowExposed(top));
    QMenu *second = openSubmenu(top, QStringLiteral("Add Mouse Action"));
    QVERIFY(second);
    QMenu *third = openSubmenu(second, QStringLiteral("Scene Action"));
    QVERIFY(third);

    const QList<QMenu *> chain{top, second, third};
    for (int level = 1; level < chain.size(); ++level) {
        QMenu *menu = chain[level];
        const QString name = QStringLiteral("action menu \"%1\"").arg(menu->title());
        const QImage shot = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(QStringLiteral(SKYLOOM_GALLERY_DIR));
        shot.save(QDir(QStringLiteral(SKYLOOM_GALLERY_DIR))
                      .filePath(QStringLiteral("menu-action-") + menu->title().toLower().replace(' ', '-')
                                + QStringLiteral(".png")));
        const QColor ground = groundOf(shot, shot.rect().adjusted(4, 4, -4, -4));
        const double edge = contrast(inkOf(shot, QRect(0, shot.height() / 2 - 5, 1, 10), ground), ground);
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

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
