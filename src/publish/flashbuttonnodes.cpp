#include "publish/flashbuttonnodes.h"

#include "document/lxdocument.h"
#include "publish/flashgenerated.h"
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
        xml.writeTextElement(QStringLiteral("selectNormalImg"), FlashItemWriter::fileReference(button.toggleNormalImage));
        xml.writeTextElement(QStringLiteral("selectPressImg"), FlashItemWriter::fileReference(button.togglePressImage));
        xml.writeTextElement(QStringLiteral("selectOverImg"), FlashItemWriter::fileReference(button.toggleOverImage));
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
