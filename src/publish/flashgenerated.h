// Pictures the publisher draws for items (a stretched image, a text area's
// text, a combo box's strips, a thumbnail strip's names) live in a folder of
// their own in the project, so that they never replace a picture the author
// imported, each under a name no other file of the tour has
// (FlashItemWriter::generatedPicture).
#pragma once

#include <QString>

class LxDocument;

// <project folder>/resource/image/generated
QString generatedPictureFolder(const LxDocument &document);
