// Pictures the publisher draws for items (a stretched image, a text area's
// text, a combo box's strips, a thumbnail strip's names) live in a folder of
// their own in the project, so that they never replace a picture the author
// imported.
#pragma once

#include <QString>

class LxDocument;

// <project folder>/resource/image/generated
QString generatedPictureFolder(const LxDocument &document);

// The picture drawn for the item of that name: the generated folder, made
// when missing, and the item's name made safe as a file name, with the suffix.
QString generatedPicturePath(const LxDocument &document, const QString &itemName,
                             const QString &suffix = QStringLiteral(".png"));
