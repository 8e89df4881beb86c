#include "publish/flashbuttonnodes.h"

#include "document/lxdocument.h"
#include "publish/flashgenerated.h"
#include "publish/flashpublisher.h"
#include "widgets/buttonitem.h"
#include "widgets/imageitem.h"

#include <QImage>
#include <QXmlStreamWriter>

namespace {

// Registers a state's pictures once each: normal, then over, then press.
void registerStatePictures(FlashItemWriter &writer, const QString &normal, const QString &over,
                           const QString &press)
{
    const QString normalPath = writer.absoluteInProject(normal);
    const QString overPath = writer.absoluteInProject(over);
    const QString pressPath = writer.absoluteInProject(press);
    writer.registerResource(normalPath);
    if (overPath != normalPath)
        writer.registerResource(overPath);
    if (pressPath != normalPath && pressPath != overPath)
        writer.registerResource(pressPath);
}

void writeButtonBody(FlashItemWriter &writer, WidgetItem &item)
{
    auto &button = static_cast<ButtonItem &>(item);
    QXmlStreamWriter &xml = writer.xml;

    xml.writeTextElement(QStringLiteral("hintTriggerTime"), FlashItemWriter::millisecondsText(button.hint.triggerTime));
    xml.writeTextElement(QStringLiteral("hintDisplayTime"), FlashItemWriter::millisecondsText(button.hint.displayTime));
    xml.writeTextElement(QStringLiteral("hint"), FlashItemWriter::fileReference(button.hint.imagePath));
    writer.registerResource(button.hint.imagePath);

    if (button.style == ButtonItem::Default) {
        xml.writeTextElement(QStringLiteral("ButtonType"), QStringLiteral("Default"));
    } else {
        xml.writeTextElement(QStringLiteral("ButtonType"), QStringLiteral("Toggle"));
        xml.writeTextElement(QStringLiteral("selectHintTriggerTime"),
                             FlashItemWriter::millisecondsText(button.toggleHint.triggerTime));
        xml.writeTextElement(QStringLiteral("selectHintDisplayTime"),
                             FlashItemWriter::millisecondsText(button.toggleHint.displayTime));
        xml.writeTextElement(QStringLiteral("selectHint"), FlashItemWriter::fileReference(button.toggleHint.imagePath));
        writer.registerResource(button.toggleHint.imagePath);
        xml.writeTextElement(QStringLiteral("selectNormalImg"), FlashItemWriter::fileReference(button.toggleNormalImage));
        xml.writeTextElement(QStringLiteral("selectPressImg"), FlashItemWriter::fileReference(button.togglePressImage));
        xml.writeTextElement(QStringLiteral("selectOverImg"), FlashItemWriter::fileReference(button.toggleOverImage));
        registerStatePictures(writer, button.toggleNormalImage, button.toggleOverImage, button.togglePressImage);
    }
    xml.writeTextElement(QStringLiteral("tabGroup"), QStringLiteral("Default"));

    // A state without a picture shows the default one, which the tour can
    // only show when it is packed: a copy in the project, as a new button
    // gets, rather than the Resources folder's picture.
    QString defaultPicture;
    if (button.normalImage.isEmpty() || button.pressImage.isEmpty() || button.overImage.isEmpty()) {
        const QString folder = writer.publisher.document->projectFolder();
        defaultPicture = button.importDefaultPicture(folder, QStringLiteral("normal"));
        if (button.normalImage.isEmpty() && !defaultPicture.isEmpty()) {
            if (button.projectFolder.isEmpty())
                button.projectFolder = folder;
            button.setNormalImage(defaultPicture);
        }
    }
    const auto shown = [&defaultPicture](const QString &path) { return path.isEmpty() ? defaultPicture : path; };
    const auto reference = [](const QString &path) {
        return path.isEmpty() ? QStringLiteral("button.png") : FlashItemWriter::fileReference(path);
    };
    const QString normal = shown(button.normalImage);
    const QString press = shown(button.pressImage);
    const QString over = shown(button.overImage);
    xml.writeTextElement(QStringLiteral("normalImg"), reference(normal));
    xml.writeTextElement(QStringLiteral("pressImg"), reference(press));
    xml.writeTextElement(QStringLiteral("overImg"), reference(over));
    // Packed pictures are never taken out of an earlier package: a picture
    // that two packages hold costs bytes, one taken out goes missing.
    registerStatePictures(writer, normal, over, press);
}

void writeImageBody(FlashItemWriter &writer, WidgetItem &item)
{
    auto &image = static_cast<ImageItem &>(item);
    QXmlStreamWriter &xml = writer.xml;
    xml.writeTextElement(QStringLiteral("ButtonType"), QStringLiteral("Default"));

    QString published = writer.absoluteInProject(image.normalImage);
    if (image.displayMode == ImageItem::Stretched) {
        // Stretched into a picture of its own, never beside the author's:
        // an image named like its picture would overwrite it.
        const QString source = published;
        published = generatedPicturePath(*writer.publisher.document, image.name);
        const QImage picture(source);
        if (picture.isNull()) {
            writer.noteMissing(source);
        } else {
            const QSize size(int(image.rect().width()), int(image.rect().height()));
            writer.saveGeneratedPicture(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                        published);
        }
    }
    xml.writeTextElement(QStringLiteral("tabGroup"), QStringLiteral("Default"));
    const QString reference = FlashItemWriter::fileReference(published);
    xml.writeTextElement(QStringLiteral("normalImg"), reference);
    xml.writeTextElement(QStringLiteral("pressImg"), reference);
    xml.writeTextElement(QStringLiteral("overImg"), reference);
    writer.registerResource(published);
}

} // namespace

FlashItemWriter::NodeKind flashButtonNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("NormalButton");
    kind.zOrder = QStringLiteral("2");
    kind.anchor = [](const WidgetItem &item) { return static_cast<const ButtonItem &>(item).anchor; };
    kind.writeBody = writeButtonBody;
    kind.actions = FlashItemWriter::NodeKind::WriteActionsCopyingSounds;
    return kind;
}

FlashItemWriter::NodeKind flashImageNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("NormalButton");
    kind.zOrder = QStringLiteral("2");
    kind.anchor = [](const WidgetItem &item) { return static_cast<const ImageItem &>(item).anchor; };
    kind.writeBody = writeImageBody;
    kind.actions = FlashItemWriter::NodeKind::WriteActionsCopyingSounds;
    return kind;
}
