// Pictures the publisher draws for items (a stretched image, a text area's
// text, a combo box's strips, a thumbnail strip's names) live in a folder of
// their own in the project, so that they never replace a picture the author
// imported, each under a name no other file of the tour has
// (FlashItemWriter::generatedPicture). A project whose folder cannot take
// them (a read-only medium, another user's folder, a folder that leads out of
// the project) still publishes: its pictures are drawn into a folder of the
// run's own (FlashPublisher::writeDrawnPicture).
#pragma once

#include <QString>

class LxDocument;

// <project folder>/resource/image/generated
QString generatedPictureFolder(const LxDocument &document);
