#include "widgets/panelfields.h"

#include "document/projectfolder.h"
#include "panels/qfilepickerctrl.h"
#include "panels/squaredctrl.h"
#include "items/widgetitem.h"
#include "stage/lxscene.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace PanelFields {

QPalette labelPalette(QPalette::ColorRole textRole)
{
    QPalette palette;
    const QColor text(255, 255, 255);
    const QColor disabledText(118, 116, 108);
    const QColor grey(110, 110, 110, 255);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, textRole, QBrush(group == QPalette::Disabled ? disabledText : text));
        palette.setBrush(group, QPalette::Button, QBrush(grey));
        palette.setBrush(group, QPalette::Base, QBrush(grey));
        palette.setBrush(group, QPalette::Window, QBrush(grey));
    }
    return palette;
}

QLabel *addLabel(QWidget *parent, const QString &objectName, const QRect &geometry, bool centred)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setPalette(labelPalette());
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit *addField(QWidget *parent, const QString &objectName, const QRect &geometry)
{
    return PanelLook::makeField(parent, objectName.toLatin1().constData(), geometry);
}

void addGeometryValidators(QWidget *owner, QLineEdit *width, QLineEdit *height, QLineEdit *x, QLineEdit *y)
{
    width->setValidator(new QIntValidator(10, 500, owner));
    height->setValidator(new QIntValidator(10, 500, owner));
    x->setValidator(new QIntValidator(0, 1000, owner));
    y->setValidator(new QIntValidator(0, 1000, owner));
}

namespace {

// The text a geometry field was last given by showGeometry, and which of
// the item's values it shows.
const char shownTextProperty[] = "shownGeometryText";
const char shownValueProperty[] = "shownGeometryValue";
enum ShownValue { ShownWidth, ShownHeight, ShownX, ShownY };

void showNumber(QLineEdit *field, double value, ShownValue shown)
{
    const QString text = QString::number(value, 'g', 6);
    field->setText(text);
    field->setProperty(shownTextProperty, text);
    field->setProperty(shownValueProperty, int(shown));
}

} // namespace

void showGeometry(const WidgetItem &item, QLineEdit *width, QLineEdit *height, QLineEdit *x, QLineEdit *y)
{
    showNumber(width, item.rect().width(), ShownWidth);
    showNumber(height, item.rect().height(), ShownHeight);
    showNumber(x, item.pos().x(), ShownX);
    showNumber(y, item.pos().y(), ShownY);
}

void showPlace(QWidget *panel, const WidgetItem &item)
{
    const QList<QLineEdit *> fields = panel->findChildren<QLineEdit *>();
    for (QLineEdit *field : fields) {
        const QVariant shown = field->property(shownValueProperty);
        if (!shown.isValid() || (shown.toInt() != ShownX && shown.toInt() != ShownY))
            continue;
        // A field the author is typing in keeps what he typed.
        if (field->hasFocus() || field->text() != field->property(shownTextProperty).toString())
            continue;
        const ShownValue value = ShownValue(shown.toInt());
        showNumber(field, value == ShownX ? item.pos().x() : item.pos().y(), value);
    }
}

namespace {

// The field's number, or the fallback when its validator refuses the text.
double typedValue(QLineEdit *field, double fallback)
{
    QString text = field->text();
    int position = 0;
    if (const QValidator *validator = field->validator()) {
        if (validator->validate(text, position) != QValidator::Acceptable)
            return fallback;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : fallback;
}

// True when the field still shows what showGeometry wrote in it: the author
// did not change it, and it keeps the item's exact value. It shows six
// digits, and an item may stand or measure between whole pixels; an item on
// a panorama may also have moved since, with the view, which leaves the
// field behind.
bool showsValue(const QLineEdit *field, double value)
{
    const QVariant shown = field->property(shownTextProperty);
    if (shown.isValid())
        return field->text() == shown.toString();
    return field->text() == QString::number(value, 'g', 6);
}

} // namespace

void applyGeometry(WidgetItem &item, QLineEdit *width, QLineEdit *height, QLineEdit *x, QLineEdit *y)
{
    const QRectF rect = item.rect();
    const QPointF pos = item.pos();
    const double w = showsValue(width, rect.width()) ? rect.width() : int(typedValue(width, rect.width()));
    const double h = showsValue(height, rect.height()) ? rect.height() : int(typedValue(height, rect.height()));
    const QPointF corner(showsValue(x, pos.x()) ? pos.x() : typedValue(x, pos.x()),
                         showsValue(y, pos.y()) ? pos.y() : typedValue(y, pos.y()));
    if (w == rect.width() && h == rect.height() && corner == item.pos())
        return;
    // One undo step, as a drag or a grip makes.
    LxScene::reshape(item, [&] {
        item.setRect(rect.x(), rect.y(), w, h);
        item.setCenter(corner + QPointF(0.5 * w, 0.5 * h));
    });
}

QString existingFile(const QString &projectFolder, const QString &shown)
{
    if (projectFolder.isEmpty() || shown.isEmpty())
        return QString();
    const QString path = QDir(projectFolder).absoluteFilePath(shown);
    return QFile::exists(path) ? path : QString();
}

QString importPickedMovie(QFilePickerCtrl *picker, const QString &projectFolder)
{
    const QString path = existingFile(projectFolder, picker->filePath());
    if (path.isEmpty())
        return QString();
    const ProjectFolder project(projectFolder);
    QString error;
    const QString imported = project.importVideoFile(path, &error);
    if (imported.isEmpty())
        project.tellNotImported(picker->window(), {path}, error);
    else
        picker->setFilePath(imported);
    return imported;
}

void showAnchor(SquaredCtrl *picker, int anchor)
{
    QButtonGroup *group = picker->m_pButtonGroup;
    const QSignalBlocker blocker(group);
    if (QAbstractButton *button = group->button(anchor)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; let go of it for a moment.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace PanelFields
