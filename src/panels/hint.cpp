#include "panels/hint.h"
#include "ui_hint.h"

#include "document/uiservices.h"
#include "document/atomicwrite.h"
#include "document/sanitizedfilename.h"
#include "document/valuetext.h"
#include "panels/propertyresources.h"
#include "panels/readableink.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Beyond this a picture is no use in a tour, and painting clips anyway.
constexpr int maximumPictureSide = 32767;

// The width a field needs to show a value as wide as the sample whole, at
// its own font and in its own style: the dialog's layout would give it no
// more than the least a field asks, one character.
int widthShowing(const QLineEdit *field, const QString &sample)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QMargins text = field->textMargins();
    const QMargins contents = field->contentsMargins();
    // A line edit keeps two pixels either side of its text.
    const int inside = field->fontMetrics().horizontalAdvance(sample) + 4 + text.left() + text.right()
                       + contents.left() + contents.right();
    return field->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inside, field->sizeHint().height()), field)
        .width();
}

} // namespace

Hint::Hint(QWidget *parent)
    : QDialog(parent)
    , font(QApplication::font())
    , ui(std::make_unique<Ui::Hint>())
{
    initPropertyResources();
    ui->setupUi(this);
    // A time of a few seconds with a decimal shows whole at any desktop font.
    for (QLineEdit *field : {ui->mTriggerTime, ui->mDisplayTime}) {
        field->ensurePolished();
        field->setMinimumWidth(widthShowing(field, QStringLiteral("00.00")));
    }
    showTextColor(Qt::white);
    connect(ui->mFont, &QFontPickerCtrl::fontChanged, this, &Hint::fontChanged);
    connect(ui->mFontColor, &QColorPickerCtrl::colorChanged, this, &Hint::colorChanged);
    connect(ui->mTriggerTime, &QLineEdit::editingFinished, this, &Hint::editingFinished);
    connect(ui->mDisplayTime, &QLineEdit::editingFinished, this, &Hint::editingFinished);
    connect(ui->mTextEdit, &QTextEdit::textChanged, this, &Hint::textChanged);
}

Hint::~Hint() = default;

void Hint::updateUi()
{
    ui->mDisplayTime->setText(ValueText::fromReal(displayTime));
    ui->mTriggerTime->setText(ValueText::fromReal(triggerTime));
    ui->mFont->setCurrentFont(font);
    ui->mFontColor->setColor(color);
    // The picture takes the colour the author sees, the picker's, when the
    // hint came without one.
    if (!color.isValid())
        color = ui->mFontColor->color();
    ui->mTextEdit->setPlainText(text);
}

void Hint::accept()
{
    // A time typed just before OK counts even when its field kept the focus.
    editingFinished();
    QDialog::accept();
}

bool Hint::saveImage()
{
    m_errorText.clear();
    const QTextDocument *document = ui->mTextEdit->document();
    const QString plainText = document->toPlainText();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(plainText) + metrics.horizontalAdvance(QLatin1Char(' '));
    const int height = qRound(document->size().height());
    QImage image;
    if (width <= maximumPictureSide && height <= maximumPictureSide)
        image = QImage(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
        m_errorText = tr("The hint text is too long for a picture.");
        return false;
    }
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(0, 0, width, height), plainText, QTextOption());
    }

    QString writeError;
    const bool written = writePictureAtomically(imagePath, image, &writeError, projectFolder);
    if (!written)
        m_errorText = tr("The hint picture %1 could not be written: %2")
                          .arg(QDir::toNativeSeparators(imagePath), writeError);
    return written;
}

void Hint::fontChanged(const QFont &picked)
{
    ui->mTextEdit->setFont(picked);
    font = picked;
}

void Hint::colorChanged(const QColor &picked)
{
    showTextColor(picked);
    color = picked;
}

void Hint::editingFinished()
{
    triggerTime = ValueText::toFloat(ui->mTriggerTime->text());
    displayTime = ValueText::toFloat(ui->mDisplayTime->text());
}

void Hint::textChanged()
{
    text = ui->mTextEdit->toPlainText();
}

void Hint::showTextColor(const QColor &color)
{
    showInkOnReadableGround(ui->mTextEdit, color);
}

QString hintImagePath(const QString &projectFilePath, const QString &itemName, HintPicture picture)
{
    const QString suffix = picture == HintPicture::Toggle ? QStringLiteral("_toggle_hint.png")
                                                          : QStringLiteral("_hint.png");
    const QDir projectFolder = QFileInfo(projectFilePath).absoluteDir();
    return QDir::toNativeSeparators(projectFolder.absoluteFilePath(
        QStringLiteral("resource/image/") + sanitizedFileName(itemName) + suffix));
}

bool editHint(HoverHint &hint, const QString &imagePath, const QString &projectFolder, QWidget *parent)
{
    Hint dialog(parent);
    dialog.text = hint.text;
    dialog.font = hint.font;
    dialog.color = hint.color;
    dialog.triggerTime = hint.triggerTime;
    dialog.displayTime = hint.displayTime;
    dialog.imagePath = imagePath;
    dialog.projectFolder = projectFolder;
    dialog.updateUi();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!dialog.saveImage()) {
        UiServices::instance().warning(parent, Hint::tr("Warning"), dialog.errorText());
        return false;
    }
    hint.text = dialog.text;
    hint.font = dialog.font;
    hint.color = dialog.color;
    hint.triggerTime = dialog.triggerTime;
    hint.displayTime = dialog.displayTime;
    hint.imagePath = imagePath;
    return true;
}
