#include "document/uiservices.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

UiServices *installedServices = nullptr;

// How much wider the list's field must be to show the text whole, beside
// an icon when it has one; 0 or less when it shows it whole.
int shortOf(const QComboBox *list, const QString &text, bool withIcon)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.frame = list->hasFrame();
    const QRect field =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const int icon = withIcon ? list->iconSize().width() + 4 : 0;
    return list->fontMetrics().size(Qt::TextShowMnemonic, text).width() + icon - field.width();
}

// The folder nearest to path that is there: path itself, or the first of
// its parents that is; the root at worst.
QString nearestFolder(const QString &path)
{
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

// Where a file dialog opens for the place the program proposes. A folder
// that is not there yet (the work space before the first project, an
// import folder since removed) would leave the dialog in the program's
// working folder with the missing folder's name typed in as a file's: it
// opens in the nearest folder that is there instead. A save dialog keeps
// the name proposed for the file.
QString dialogStart(const QString &dir, bool namesFile)
{
    if (dir.isEmpty())
        return dir;
    const QFileInfo proposed(dir);
    if (proposed.exists())
        return dir;
    if (!namesFile)
        return nearestFolder(dir);
    if (QFileInfo(proposed.absolutePath()).isDir())
        return dir;
    return QDir(nearestFolder(proposed.absolutePath())).filePath(proposed.fileName());
}

// A file dialog sized for what its lists show: the folder it looks in and
// the kinds of files it offers read whole at a large desktop font too, as
// far as the screen has room.
void openFileDialogFor(QFileDialog &dialog, QWidget *parent)
{
    UiServices::standApart(dialog, parent);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size();
    dialog.resize(dialog.sizeHint().expandedTo(room * 2 / 3).boundedTo(room));
    if (!dialog.layout())
        return;
    dialog.layout()->activate();
    int missing = 0;
    // The folder list fills its entries as the folder is read, after this:
    // it is given the room its path asks for.
    if (const auto *folder = dialog.findChild<QComboBox *>(QStringLiteral("lookInCombo")))
        missing = shortOf(folder, QDir::toNativeSeparators(dialog.directory().absolutePath()), true);
    // Any kind of file the author may choose, the longest among them.
    if (const auto *kinds = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")); kinds && kinds->isVisibleTo(&dialog)) {
        for (int index = 0; index < kinds->count(); ++index)
            missing = std::max(missing, shortOf(kinds, kinds->itemText(index), false));
    }
    if (missing > 0)
        dialog.resize(QSize(dialog.width() + missing, dialog.height()).boundedTo(room));
}

// The rows a label's text inks above its first line and below its last
// one, beyond the line the font's metrics give. Some families (GNOME's
// Cantarell) ink a descender a pixel below their descent, which a label
// exactly as tall as its lines cuts off.
QMargins inkBeyondLines(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    const QRect first = metrics.tightBoundingRect(lines.first());
    const QRect last = metrics.tightBoundingRect(lines.last());
    const int above = std::max(0, -(metrics.ascent() + first.top()));
    const int below = std::max(0, last.bottom() + 1 - metrics.descent());
    return QMargins(0, above, 0, below);
}

// A message box no taller than the screen it opens on. Qt sizes a box to
// its text when it is shown, however tall that makes it: a list of forty
// files runs off a small screen, buttons and all.
class ScreenFittedBox : public QMessageBox
{
public:
    explicit ScreenFittedBox(const UiServices::Message &message)
        : QMessageBox(message.icon, message.title, message.text, message.buttons)
        , m_text(message.text)
        , m_details(message.details)
    {
        if (!m_details.isEmpty())
            setDetailedText(m_details);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        giveInkRoom();
        QMessageBox::showEvent(event);
        showDetails();
        if (!fits())
            moveLinesIntoDetails();
        keepOnScreen();
    }

private:
    // The text's labels as tall as their ink: the box takes its size from
    // them when it is shown.
    void giveInkRoom()
    {
        for (QLabel *label : findChildren<QLabel *>()) {
            const bool rich = label->textFormat() == Qt::RichText
                              || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            if (rich || label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            const QMargins ink = inkBeyondLines(label);
            const QMargins margins = label->contentsMargins();
            if (ink.top() > margins.top() || ink.bottom() > margins.bottom())
                label->setContentsMargins(margins.left(), std::max(ink.top(), margins.top()), margins.right(),
                                          std::max(ink.bottom(), margins.bottom()));
        }
    }

    QRect room() const
    {
        const QScreen *shownOn = screen();
        return shownOn ? shownOn->availableGeometry() : QRect();
    }

    bool fits() const
    {
        const QRect available = room();
        return available.isEmpty() || height() + UiServices::titleBarRoom <= available.height();
    }

    // The details, in their scrolling area, shown from the start: they are
    // what the text counts.
    void showDetails()
    {
        const auto *area = findChild<QTextEdit *>();
        if (!area || area->isVisibleTo(this))
            return;
        for (QAbstractButton *button : buttons()) {
            if (buttonRole(button) == QMessageBox::ActionRole) {
                button->click();
                return;
            }
        }
    }

    // The most leading lines of the text that leave the box on its screen,
    // and how many more there are; those lines head the details.
    void moveLinesIntoDetails()
    {
        const QStringList lines = m_text.split(QLatin1Char('\n'));
        int least = 0;
        int most = int(lines.size()) - 1;
        while (least < most) {
            const int kept = (least + most + 1) / 2;
            keepLines(lines, kept);
            if (fits())
                least = kept;
            else
                most = kept - 1;
        }
        keepLines(lines, least);
    }

    void keepLines(const QStringList &lines, int kept)
    {
        QStringList shown = lines.mid(0, kept);
        QStringList moved = lines.mid(kept);
        while (!shown.isEmpty() && shown.last().trimmed().isEmpty())
            shown.removeLast();
        while (!moved.isEmpty() && moved.first().trimmed().isEmpty())
            moved.removeFirst();
        const int more = int(std::count_if(moved.cbegin(), moved.cend(),
                                           [](const QString &line) { return !line.trimmed().isEmpty(); }));
        shown << QCoreApplication::translate("UiServices", "(%n more line(s) in the list below)", nullptr, more);
        if (!m_details.isEmpty())
            moved << QString() << m_details;
        setDetailedText(moved.join(QLatin1Char('\n')));
        setText(shown.join(QLatin1Char('\n')));
        giveInkRoom();
        showDetails();
    }

    // A box that changed its size after it was placed stays on the screen.
    void keepOnScreen()
    {
        const QRect available = room();
        if (available.isEmpty())
            return;
        const int x = std::clamp(pos().x(), available.left(),
                                 std::max(available.left(), available.right() + 1 - width()));
        const int y = std::clamp(pos().y(), available.top(),
                                 std::max(available.top(), available.bottom() + 1 - height() - UiServices::titleBarRoom));
        if (QPoint(x, y) != pos())
            move(x, y);
    }

    const QString m_text;
    const QString m_details;
};

// The font as the font dialog can show it: a family the dialog lists and
// the name of that family's style with the font's weight and slant. The
// dialog finds a style by a name made of the weight and slant ("Normal",
// "Bold Italic") and falls back to the first style it lists where a family
// names its faces otherwise: DejaVu Sans, whose upright face is "Book",
// opened on "Oblique". A family the dialog does not list (an alias such as
// Arial, a family missing here) is shown as the face that draws it.
QFont fontAsListed(const QFont &font)
{
    const QFontInfo drawn(font);
    const QStringList listed = QFontDatabase::families();
    QStringList families;
    for (const QString &wanted : {font.family(), drawn.family()}) {
        for (const QString &family : listed) {
            if (family.compare(wanted, Qt::CaseInsensitive) == 0 && !families.contains(family))
                families << family;
        }
    }
    const bool slanted = font.style() != QFont::StyleNormal;
    QString bestFamily;
    QString bestStyle;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QString &family : std::as_const(families)) {
        for (const QString &style : QFontDatabase::styles(family)) {
            const QFont face = QFontDatabase::font(family, style, font.pointSize() > 0 ? font.pointSize() : 12);
            // The slant first, then the weight, then italic or oblique as the
            // font has it, the font's own family, and the face that draws it
            // (Book before Condensed, both upright and normal).
            int distance = (face.style() != QFont::StyleNormal) != slanted ? 1 << 20 : 0;
            distance += 16 * std::abs(face.weight() - font.weight());
            distance += face.style() != font.style() ? 8 : 0;
            distance += family != families.first() ? 4 : 0;
            distance += family != drawn.family() || style != drawn.styleName() ? 1 : 0;
            if (distance < bestDistance) {
                bestDistance = distance;
                bestFamily = family;
                bestStyle = style;
            }
        }
    }
    if (bestFamily.isEmpty())
        return font;
    QFont shown = font;
    shown.setFamily(bestFamily);
    shown.setStyleName(bestStyle);
    return shown;
}

// The font the author chose, as far as he changed it in the dialog: what he
// left as the dialog showed it (shown, the font it was given) stays as the
// text had it (initial), so that OK without a change changes nothing, not
// even a family the dialog showed through the face that stands in for it.
// The two are told apart by the faces that draw them: the desktop's own
// dialog names a face otherwise (DejaVu Sans for Sans Serif, without its
// style's name), and a family of one face draws its bold or slanted text
// from that face.
QFont fontChangedOnly(const QFont &initial, const QFont &shown, const QFont &picked)
{
    const QFontInfo before(shown);
    const QFontInfo after(picked);
    QFont result = initial;
    const bool otherFamily = after.family() != before.family();
    // Faces are told by their names where the font database names them;
    // otherwise by weight and slant, italic or oblique alike.
    const bool otherFace = otherFamily || after.styleName() != before.styleName()
                           || (after.styleName().isEmpty()
                               && (after.weight() != before.weight()
                                   || (after.style() != QFont::StyleNormal) != (before.style() != QFont::StyleNormal)));
    if (otherFace) {
        if (otherFamily)
            result.setFamily(picked.family());
        result.setWeight(picked.weight());
        result.setStyle(picked.style());
        // A style's name belongs to the family it was picked in.
        result.setStyleName(result.family() == picked.family() ? picked.styleName() : QString());
    }
    if (picked.pointSize() != shown.pointSize() && picked.pointSize() > 0)
        result.setPointSize(picked.pointSize());
    if (picked.underline() != shown.underline())
        result.setUnderline(picked.underline());
    if (picked.strikeOut() != shown.strikeOut())
        result.setStrikeOut(picked.strikeOut());
    return result;
}

// The rows each list of the font dialog (families, styles, sizes) shows at
// least, where its screen has room. Qt sizes the dialog for four or five
// rows at 11 points, which leave one or two at 16.
constexpr int fontDialogListRows = 7;

// A font dialog as tall as its lists need to show fontDialogListRows rows
// each at the desktop's font, as far as its screen has room.
void openFontDialogFor(QFontDialog &dialog, QWidget *parent)
{
    UiServices::standApart(dialog, parent);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen || !dialog.layout())
        return;
    const QSize room = screen->availableGeometry().size() - QSize(0, UiServices::titleBarRoom);
    dialog.layout()->activate();
    int missing = 0;
    for (const QListView *list : dialog.findChildren<QListView *>()) {
        const int row = list->model() && list->model()->rowCount() > 0 ? list->sizeHintForRow(0)
                                                                        : list->fontMetrics().height();
        // With room for a scroll bar across, which a long family's name
        // brings.
        const int across = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        missing = std::max(missing, fontDialogListRows * row + 2 * list->frameWidth() + across - list->height());
    }
    if (missing > 0)
        dialog.resize(QSize(dialog.width(), dialog.height() + missing).boundedTo(room.expandedTo(dialog.size())));
}

} // namespace

const QString UiServices::darkStyleSheet = QStringLiteral(
    "background-color:rgb(80,80,80); color: rgb(255, 255, 255); "
    "QPushButton { background-color: rgb(150, 150,150); color: rgb(255, 255, 255); }");

UiServices::~UiServices() = default;

QPushButton *UiServices::cancelOnlyByHand(QProgressDialog &dialog)
{
    // Qt's own button, its only one: one put in its place would leave the
    // dialog two Escapes, which then do nothing.
    auto *cancel = dialog.findChild<QPushButton *>();
    if (!cancel)
        return nullptr;
    cancel->setAutoDefault(false);
    cancel->setDefault(false);
    cancel->setFocusPolicy(Qt::NoFocus);
    return cancel;
}

void UiServices::standApart(QDialog &dialog, QWidget *parent)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    QWidget *window = parent ? parent->window() : nullptr;
    if (!window || !window->windowHandle())
        return;
    dialog.winId();
    if (QWindow *handle = dialog.windowHandle())
        handle->setTransientParent(window->windowHandle());
}

UiServices &UiServices::instance()
{
    static UiServices realDialogs;
    return installedServices ? *installedServices : realDialogs;
}

UiServices *UiServices::install(UiServices *services)
{
    UiServices *previous = installedServices;
    installedServices = services;
    return previous;
}

QMessageBox::StandardButton UiServices::showMessage(QWidget *parent, const Message &message)
{
    ScreenFittedBox box(message);
    standApart(box, parent);
    // Left to itself, a box makes default the first of its buttons in the
    // desktop's order, which under GNOME's is the one that throws the work
    // away, and Escape may press no button at all.
    if (const QMessageBox::StandardButton enter = defaultAnswer(message); box.button(enter))
        box.setDefaultButton(enter);
    if (QAbstractButton *escape = box.button(answerChangingNothing(message.buttons)))
        box.setEscapeButton(escape);
    for (auto text = message.buttonTexts.cbegin(); text != message.buttonTexts.cend(); ++text) {
        if (QAbstractButton *button = box.button(text.key()))
            button->setText(text.value());
    }
    if (!message.styleSheet.isEmpty())
        box.setStyleSheet(message.styleSheet);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton UiServices::answerChangingNothing(QMessageBox::StandardButtons buttons)
{
    for (const QMessageBox::StandardButton answer :
         {QMessageBox::Cancel, QMessageBox::No, QMessageBox::NoToAll, QMessageBox::Abort, QMessageBox::Close,
          QMessageBox::Ok}) {
        if (buttons.testFlag(answer))
            return answer;
    }
    // A set of its own: the first of the usual order.
    for (uint flag = QMessageBox::FirstButton; flag <= QMessageBox::LastButton; flag <<= 1) {
        if (buttons.testFlag(static_cast<QMessageBox::StandardButton>(flag)))
            return static_cast<QMessageBox::StandardButton>(flag);
    }
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton UiServices::defaultAnswer(const Message &message)
{
    if (message.defaultButton != QMessageBox::NoButton && message.buttons.testFlag(message.defaultButton))
        return message.defaultButton;
    return answerChangingNothing(message.buttons);
}

QMessageBox::StandardButton UiServices::warning(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return showMessage(parent, {QMessageBox::Warning, title, text, buttons, defaultButton, QString()});
}

QMessageBox::StandardButton UiServices::critical(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return showMessage(parent, {QMessageBox::Critical, title, text, buttons, defaultButton, QString()});
}

QMessageBox::StandardButton UiServices::information(QWidget *parent, const QString &title,
                                                    const QString &text, QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return showMessage(parent, {QMessageBox::Information, title, text, buttons, defaultButton, QString()});
}

QMessageBox::StandardButton UiServices::question(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return showMessage(parent, {QMessageBox::Question, title, text, buttons, defaultButton, QString()});
}

QString UiServices::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    return chosenFiles(parent, caption, dir, filter, QFileDialog::ExistingFile).value(0);
}

QStringList UiServices::openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter)
{
    return chosenFiles(parent, caption, dir, filter, QFileDialog::ExistingFiles);
}

QString UiServices::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    QFileDialog dialog(nullptr, caption, dialogStart(dir, true), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    openFileDialogFor(dialog, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString UiServices::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    QFileDialog dialog(nullptr, caption, dialogStart(dir, false));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    openFileDialogFor(dialog, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QStringList UiServices::chosenFiles(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter, int mode)
{
    QFileDialog dialog(nullptr, caption, dialogStart(dir, false), filter);
    dialog.setFileMode(QFileDialog::FileMode(mode));
    openFileDialogFor(dialog, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QColor UiServices::color(QWidget *parent, const QColor &initial, const QString &title)
{
    QColorDialog dialog(initial);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    standApart(dialog, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

QFont UiServices::font(QWidget *parent, const QFont &initial, const QString &title, bool *accepted)
{
    QFontDialog dialog(fontAsListed(initial));
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    openFontDialogFor(dialog, parent);
    // What the dialog shows as it opens, which is what it answers when
    // nothing was changed: where no face of the family has the text's weight
    // and slant both, that is a face of another weight or slant.
    const QFont shown = dialog.currentFont();
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (accepted)
        *accepted = chosen;
    return chosen ? fontChangedOnly(initial, shown, dialog.selectedFont()) : initial;
}

bool UiServices::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
