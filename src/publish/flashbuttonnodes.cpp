#include "publish/flashbuttonnodes.h"

#include "document/lxdocument.h"
#include "publish/flashpublisher.h"
#include "widgets/buttonitem.h"
#include "widgets/imageitem.h"

#include <QImage>
#include <QXmlStreamWriter>

namespace {

void writeButtonBody(FlashItemWriter &writer, WidgetItem &item)
{
    auto &button = static_cast<ButtonItem &>(item);
    QXmlStreamWriter &xml = writer.xml;

    writer.writeHint(button.hint);

    if (button.style == ButtonItem::Default) {
        xml.writeTextElement(QStringLiteral("ButtonType"), QStringLiteral("Default"));
    } else {
        xml.writeTextElement(QStringLiteral("ButtonType"), QStringLiteral("Toggle"));
        writer.writeHint(button.toggleHint, QStringLiteral("select"));
        xml.writeTextElement(QStringLiteral("selectNormalImg"), writer.packedReference(button.toggleNormalImage));
        xml.writeTextElement(QStringLiteral("selectPressImg"), writer.packedReference(button.togglePressImage));
        xml.writeTextElement(QStringLiteral("selectOverImg"), writer.packedReference(button.toggleOverImage));
        writer.registerStatePictures(button.toggleNormalImage, button.toggleOverImage, button.togglePressImage,
                                     &FlashItemWriter::registerResource);
    }
    xml.writeTextElement(QStringLiteral("tabGroup"), QStringLiteral("Default"));

    // A state without a picture shows the imported default; a project
    // without a folder to import it into names "button.png". Packed pictures
    // are never taken out of an earlier package: a picture that two packages
    // hold costs bytes, one taken out goes missing.
    writer.writeStatePictures(button, &FlashItemWriter::registerResource, QStringLiteral("button.png"));
}

void writeImageBody(FlashItemWriter &writer, WidgetItem &item)
{
    auto &image = static_cast<ImageItem &>(item);
    QXmlStreamWriter &xml = writer.xml;
    xml.writeTextElement(QStringLiteral("ButtonType"), QStringLiteral("Default"));

    QString reference;
    if (image.displayMode == ImageItem::Stretched) {
        // Stretched into a picture of its own, never beside the author's:
        // an image named like its picture would overwrite it. Without its
        // picture there is nothing to stretch; the run names the picture.
        const QImage picture = writer.publisher.readPicture(writer.absoluteInProject(image.normalImage));
        if (!picture.isNull()) {
            const QSize size(int(image.rect().width()), int(image.rect().height()));
            reference = writer.generatedPicture(
                picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation), image.name);
        }
    } else {
        reference = writer.packedReference(image.normalImage);
        writer.registerResource(image.normalImage);
    }
    xml.writeTextElement(QStringLiteral("tabGroup"), QStringLiteral("Default"));
    xml.writeTextElement(QStringLiteral("normalImg"), reference);
    xml.writeTextElement(QStringLiteral("pressImg"), reference);
    xml.writeTextElement(QStringLiteral("overImg"), reference);
}

} // namespace

FlashItemWriter::NodeKind flashButtonNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("NormalButton");
    kind.zOrder = QStringLiteral("2");
    kind.anchor = [](const WidgetItem &item) { return static_cast<const ButtonItem &>(item).anchor; };
    kind.writeBody = writeButtonBody;
    kind.actions = FlashItemWriter::NodeKind::WriteActions;
    return kind;
}

FlashItemWriter::NodeKind flashImageNode()
{
    FlashItemWriter::NodeKind kind;
    kind.element = QStringLiteral("NormalButton");
    kind.zOrder = QStringLiteral("2");
    kind.anchor = [](const WidgetItem &item) { return static_cast<const ImageItem &>(item).anchor; };
    kind.writeBody = writeImageBody;
    kind.actions = FlashItemWriter::NodeKind::WriteActions;
    return kind;
}
