// The "Thumbnail" element: one thumbnail strip with its look, its cells'
// size and colours, and the thumbnail file and scene name of every cell.
// Reading loads the thumbnails again from the project folder.
#pragma once

class ProjectSerializer;
class QXmlStreamReader;
class QXmlStreamWriter;
class WidgetItem;

class ThumbnailElement
{
public:
    static void write(ProjectSerializer &serializer, WidgetItem &item, QXmlStreamWriter &writer);
    static WidgetItem *read(ProjectSerializer &serializer, QXmlStreamReader &reader);
};
