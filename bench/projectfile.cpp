// Opening and saving a large project file, against one bare pass of the XML
// reader over the same file.
//
//   projectfile [--panoramas N] [--items N] [--tours N] [--frames N]
//               [--windows N] [--children N] [--runs N]
//   projectfile --resave IN OUT
//   projectfile --appended N [--appended-mb M] [--runs N]
//
// Makes a project folder in the system's temporary folder with two projects
// and the small pictures their items name:
// - panoramas: 200 panoramas with 20 items of mixed kinds each (buttons,
//   images, text areas, combo boxes, thumbnail strips, Flash and video
//   items, most with actions) and 5 tours of 100 key frames;
// - windows: 3000 pop-up windows on the skin, each holding 4 items of the
//   same mixed kinds.
// Then, each run and for each project, it times opening the file into a
// fresh document, saving that document, and reading the file once with a
// bare QXmlStreamReader (file read included, as opening reads it too).
// Prints the medians in milliseconds and the ratios open / bare pass and
// save / bare pass.
//
// --appended: a project of N panoramas without items whose pictures are
// JPEGs carrying M MB (4 unless told) of data after their end marker, as
// some cameras and stitchers write them (hard links to one file, so that
// the disk holds it once). Times opening it and counts the bytes opening
// reads from files (the kernel's count, read from the page cache or not).

#include "document/lxdocument.h"
#include "kinds/partsinplace.h"
#include "projectfile/projectserializer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// The counts that shape the generated projects, and the number of runs. Frames are counted per
// tour and children per pop-up window. main() replaces a default only where its option is given;
// timeAppendedData() starts from the defaults again and sets items and tours to zero.
struct Size
{
    int panoramas = 200;
    int items = 20;
    int tours = 5;
    int frames = 100;
    int windows = 3000;
    int children = 4;
    int runs = 5;
};

// Creates the folder on the way, so callers need not. The format follows from the path's suffix,
// since save() is given none. A failure ends the program, because a project with absent pictures
// would give other timings.
void savePicture(const QString &path, int width, int height)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 5) & 255, (y * 3) & 255, (x ^ y) & 255, 255));
    }
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
}

// Writes a whole child element, so the caller must have written the item's own attributes before:
// the writer takes no more of them once a child has begun. For i = 3 it gives X 31 and Y 29, and
// with the view Yaw -79.5 and Pitch -7.25.
void writeBounds(QXmlStreamWriter &writer, int i, bool withView)
{
    writer.writeStartElement(QStringLiteral("bounds"));
    writer.writeAttribute(QStringLiteral("X"), QString::number(10 + i * 7));
    writer.writeAttribute(QStringLiteral("Y"), QString::number(20 + i * 3));
    writer.writeAttribute(QStringLiteral("W"), QStringLiteral("120"));
    writer.writeAttribute(QStringLiteral("H"), QStringLiteral("80"));
    // Asked for by the Flash and Video items, the two kinds that writeItem() also gives an
    // InnerScene attribute.
    if (withView) {
        writer.writeAttribute(QStringLiteral("Yaw"), QString::number(i * 3.5 - 90));
        writer.writeAttribute(QStringLiteral("Pitch"), QString::number(i - 10.25));
    }
    writer.writeEndElement();
}

// Writes one ActionSet holding one action. An odd i links to another panorama, an even i opens a
// pop-up window. The remainder keeps the target among the panoramas that exist: from panorama 199
// of 200, i = 3 gives 202 % 200, which is Room 2.
void writeAction(QXmlStreamWriter &writer, int pano, int i, int panoramas)
{
    writer.writeStartElement(QStringLiteral("ActionSet"));
    if (i % 2) {
        writer.writeStartElement(QStringLiteral("LinkPano"));
        writer.writeAttribute(QStringLiteral("SceneName"),
                              QStringLiteral("Room %1").arg((pano + i) % panoramas));
        writer.writeAttribute(QStringLiteral("TransformType"), QString::number(i % 4));
        writer.writeAttribute(QStringLiteral("TransitionTime"), QStringLiteral("2"));
        writer.writeAttribute(QStringLiteral("DestYaw"), QString::number(i * 1.5));
        writer.writeAttribute(QStringLiteral("DestPitch"), QStringLiteral("-5"));
        writer.writeAttribute(QStringLiteral("DestFov"), QStringLiteral("80"));
        writer.writeAttribute(QStringLiteral("SrcYaw"), QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("SrcPitch"), QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("SrcFov"), QStringLiteral("90"));
    } else {
        writer.writeStartElement(QStringLiteral("PopWindow"));
        writer.writeAttribute(QStringLiteral("Type"), QStringLiteral("9"));
        // Info is the window that generatedProject() writes ahead of the numbered ones in both
        // projects, so the name has a window to match whichever project the item is in.
        writer.writeAttribute(QStringLiteral("PopupWndList"), QStringLiteral("Info"));
        writer.writeAttribute(QStringLiteral("EffectTime"), QStringLiteral("1"));
        writer.writeAttribute(QStringLiteral("Effect"), QStringLiteral("1"));
        writer.writeAttribute(QStringLiteral("FlyEnterPoint"), QStringLiteral("0"));
    }
    // The first end closes the action, the second the ActionSet around it; both branches above
    // leave just these two open.
    writer.writeEndElement();
    writer.writeEndElement();
}

// One item of the kind its number picks, in the file's own form.
void writeItem(QXmlStreamWriter &writer, int pano, int i, int panoramas)
{
    // The pair of numbers tells the items apart. In the windows project i is the window's number
    // plus the child's, so window 0 has Item 0-1 as its second child and window 1 has Item 1-1 as
    // its first. Names stay distinct there as long as a window has no more children than there are
    // panoramas.
    const QString name = QStringLiteral("Item %1-%2").arg(pano).arg(i);
    // The kinds take turns by the item's number. With 20 items a panorama gets the first six kinds
    // three times each and Video twice. Every case leaves its item's element open for the one end
    // after the switch, so a new case must close its children but not itself.
    switch (i % 7) {
    case 0:
        writer.writeStartElement(QStringLiteral("Button"));
        writer.writeAttribute(QStringLiteral("Name"), name);
        writer.writeAttribute(QStringLiteral("Group"), QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("Loc"), QString::number(i % 9));
        writer.writeAttribute(QStringLiteral("Style"), QStringLiteral("0"));
        writeBounds(writer, i, false);
        writer.writeStartElement(QStringLiteral("image"));
        writer.writeAttribute(QStringLiteral("normal"), QStringLiteral("resource/image/button.png"));
        writer.writeAttribute(QStringLiteral("press"), QStringLiteral("resource/image/button_press.png"));
        writer.writeAttribute(QStringLiteral("over"), QStringLiteral("resource/image/button_over.png"));
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("Hint"));
        writer.writeAttribute(QStringLiteral("Str"), QStringLiteral("Go on"));
        writer.writeAttribute(QStringLiteral("FontStyle"), QStringLiteral("Arial,0,9,0,0,50"));
        writer.writeEndElement();
        // Two neighbouring numbers give a button one action of each sort: for i = 7 a LinkPano and
        // then a PopWindow, for i = 0 the other way round.
        writeAction(writer, pano, i, panoramas);
        writeAction(writer, pano, i + 1, panoramas);
        break;
    case 1:
        writer.writeStartElement(QStringLiteral("ImageViewer"));
        writer.writeAttribute(QStringLiteral("Name"), name);
        writer.writeAttribute(QStringLiteral("Style"), QString::number(i % 3));
        writeBounds(writer, i, false);
        writer.writeStartElement(QStringLiteral("image"));
        writer.writeAttribute(QStringLiteral("normal"), QStringLiteral("resource/image/photo.png"));
        writer.writeEndElement();
        writeAction(writer, pano, i, panoramas);
        break;
    case 2:
        writer.writeStartElement(QStringLiteral("TextArea"));
        writer.writeAttribute(QStringLiteral("Name"), name);
        writeBounds(writer, i, false);
        writer.writeStartElement(QStringLiteral("Property"));
        writer.writeAttribute(QStringLiteral("bgColor"), QStringLiteral("10,20,30,255"));
        writer.writeAttribute(QStringLiteral("bgAlpha"), QStringLiteral("60"));
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("FontStr"));
        // The writer escapes the line break as a character reference. Written raw, it would come
        // back from the XML reader as a space, since attribute values are normalised.
        writer.writeAttribute(QStringLiteral("Str"), QStringLiteral("Room %1\nBuilt in 1890, restored in 1990.").arg(pano));
        writer.writeAttribute(QStringLiteral("FontStyle"), QStringLiteral("Arial,1,12,0,0,75"));
        writer.writeEndElement();
        break;
    case 3:
        writer.writeStartElement(QStringLiteral("Combox"));
        writer.writeAttribute(QStringLiteral("Name"), name);
        writer.writeAttribute(QStringLiteral("strlistStyle"), QStringLiteral("0"));
        // The name of the first panorama that generatedProject() writes.
        writer.writeAttribute(QStringLiteral("strlistName"), QStringLiteral("Room 0"));
        writeBounds(writer, i, false);
        break;
    case 4:
        writer.writeStartElement(QStringLiteral("Thumbnail"));
        writer.writeAttribute(QStringLiteral("Name"), name);
        writer.writeAttribute(QStringLiteral("Style"), QStringLiteral("1"));
        writeBounds(writer, i, false);
        // Four cells, to match the four Thumbnail pictures that makeProject() saves; change both
        // loops together. The cells name Room 0 to Room 3, so a project needs at least four
        // panoramas for each to have its scene.
        for (int cell = 0; cell < 4; ++cell) {
            writer.writeStartElement(QStringLiteral("FileNameList"));
            writer.writeAttribute(QStringLiteral("filename"),
                                  QStringLiteral("resource/image/Thumbnail_%1.png").arg(cell));
            writer.writeAttribute(QStringLiteral("scenename"), QStringLiteral("Room %1").arg(cell));
            writer.writeEndElement();
        }
        break;
    case 5:
        writer.writeStartElement(QStringLiteral("Flash"));
        writer.writeAttribute(QStringLiteral("Name"), name);
        writer.writeAttribute(QStringLiteral("FileName"), QStringLiteral("resource/video/intro.swf"));
        writer.writeAttribute(QStringLiteral("InnerScene"), QStringLiteral("1"));
        writeBounds(writer, i, true);
        writeAction(writer, pano, i, panoramas);
        break;
    default:
        writer.writeStartElement(QStringLiteral("Video"));
        writer.writeAttribute(QStringLiteral("Name"), name);
        writer.writeAttribute(QStringLiteral("VideoFileName"), QStringLiteral("resource/video/guide.flv"));
        writer.writeAttribute(QStringLiteral("InitEndImage"), QStringLiteral("resource/image/poster.png"));
        writer.writeAttribute(QStringLiteral("InnerScene"), QStringLiteral("1"));
        writeBounds(writer, i, true);
        writeAction(writer, pano, i, panoramas);
        break;
    }
    // Ends the item that the switch began, after its bounds, pictures and actions.
    writer.writeEndElement();
}

// The panoramas project, or with windows the pop-up windows project: its
// panoramas hold no items and it has no tours.
QByteArray generatedProject(const Size &size, bool windows)
{
    QByteArray content;
    QXmlStreamWriter writer(&content);
    // Line breaks and indentation reach the reader as tokens of white space, so they count in the
    // token total and in the time of the bare pass.
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Skyloom"));
    writer.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("System"));
    // An empty element still takes attributes until the next element is written or ended, so Width
    // and Height belong to Stage. It needs no end of its own: the writeEndElement() below closes
    // System.
    writer.writeEmptyElement(QStringLiteral("Stage"));
    writer.writeAttribute(QStringLiteral("Width"), QStringLiteral("1024"));
    writer.writeAttribute(QStringLiteral("Height"), QStringLiteral("768"));
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("Global"));
    writer.writeStartElement(QStringLiteral("WidgetSet"));
    // The Info window goes into both projects, with an empty WidgetSet, as the target of the
    // PopWindow actions.
    writer.writeStartElement(QStringLiteral("PopWindow"));
    writer.writeAttribute(QStringLiteral("WindowName"), QStringLiteral("Info"));
    writer.writeStartElement(QStringLiteral("WidgetSet"));
    writer.writeEndElement();
    writer.writeEndElement();
    // The flag stands in the loop's condition, so without it the loop ends at once and the Global
    // element holds just the Info window.
    for (int window = 0; windows && window < size.windows; ++window) {
        writer.writeStartElement(QStringLiteral("PopWindow"));
        writer.writeAttribute(QStringLiteral("WindowName"), QStringLiteral("Window %1").arg(window));
        // The numbered windows count from 1 here, though their names count from 0: Window 0 has
        // Index 1.
        writer.writeAttribute(QStringLiteral("Index"), QString::number(window + 1));
        writer.writeAttribute(QStringLiteral("Loc"), QString::number(window % 9));
        writer.writeStartElement(QStringLiteral("bounds"));
        writer.writeAttribute(QStringLiteral("X"), QString::number(window % 300));
        writer.writeAttribute(QStringLiteral("Y"), QString::number(window % 200));
        writer.writeAttribute(QStringLiteral("W"), QStringLiteral("480"));
        writer.writeAttribute(QStringLiteral("H"), QStringLiteral("320"));
        writer.writeAttribute(QStringLiteral("BgColor"), QStringLiteral("255,255,255,80"));
        writer.writeAttribute(QStringLiteral("Alpha"), QStringLiteral("30"));
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("WidgetSet"));
        // The item numbers start at the window's own number, so the mix of kinds shifts from
        // window to window: window 5 with four children holds a Flash, a Video, a Button and an
        // ImageViewer. The panorama number wraps round at the number of panoramas, so window 250
        // of a project with 200 uses 50.
        for (int i = 0; i < size.children; ++i)
            writeItem(writer, window % qMax(1, size.panoramas), window + i, size.panoramas);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    // Closes the WidgetSet, and the next line closes Global.
    writer.writeEndElement();
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("PanoramaSet"));
    for (int pano = 0; pano < size.panoramas; ++pano) {
        writer.writeStartElement(QStringLiteral("Panorama"));
        writer.writeAttribute(QStringLiteral("Name"), QStringLiteral("Room %1").arg(pano));
        writer.writeAttribute(QStringLiteral("Path"), QStringLiteral("pano/room%1.jpg").arg(pano));
        writer.writeAttribute(QStringLiteral("Type"), QString::number(pano % 3));
        writer.writeAttribute(QStringLiteral("Md5"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        // Yaw and Fov are empty elements, so the attributes after each belong to it and neither is
        // ended. Setting InitYaw after Fov had begun would put it on the wrong element.
        writer.writeEmptyElement(QStringLiteral("Yaw"));
        // Starts at -180 and goes up one degree a panorama, to 19 for panorama 199. The remainder
        // keeps it between -180 and 179, within the Min and Max that follow.
        writer.writeAttribute(QStringLiteral("InitYaw"), QString::number(pano % 360 - 180));
        writer.writeAttribute(QStringLiteral("Min"), QStringLiteral("-180"));
        writer.writeAttribute(QStringLiteral("Max"), QStringLiteral("180"));
        writer.writeEmptyElement(QStringLiteral("Fov"));
        writer.writeAttribute(QStringLiteral("InitFov"), QStringLiteral("90"));
        writer.writeAttribute(QStringLiteral("Min"), QStringLiteral("30"));
        writer.writeAttribute(QStringLiteral("Max"), QStringLiteral("120"));
        writer.writeStartElement(QStringLiteral("WidgetSet"));
        // In the windows project the panoramas keep an empty WidgetSet, so that the weight of that
        // file lies in its windows.
        for (int i = 0; !windows && i < size.items; ++i)
            writeItem(writer, pano, i, size.panoramas);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("TourSet"));
    // The TourSet element is written in both projects and stays empty in the windows project.
    for (int tour = 0; !windows && tour < size.tours; ++tour) {
        writer.writeStartElement(QStringLiteral("Tour"));
        writer.writeAttribute(QStringLiteral("Name"), QStringLiteral("Tour %1").arg(tour));
        writer.writeStartElement(QStringLiteral("Layer"));
        writer.writeAttribute(QStringLiteral("Name"), QStringLiteral("Panorama"));
        writer.writeAttribute(QStringLiteral("Type"), QStringLiteral("0"));
        for (int frame = 0; frame < size.frames; ++frame) {
            writer.writeEmptyElement(QStringLiteral("Frame"));
            // Two frames in a row share a picture and the next two move on to the following one,
            // while each tour starts 37 panoramas further on: frames 0 and 1 of tour 1 name
            // room37.jpg, frames 2 and 3 room38.jpg. The remainder wraps the number when there are
            // fewer panoramas than that reaches.
            writer.writeAttribute(QStringLiteral("Path"),
                                  QStringLiteral("pano/room%1.jpg").arg((tour * 37 + frame / 2) % size.panoramas));
            // The product is taken before the remainder, so the yaw goes up by 3 a frame from -180
            // and starts over at frame 120; frame 99 has 297 - 180 = 117.
            writer.writeAttribute(QStringLiteral("Yaw"), QString::number(frame * 3 % 360 - 180));
            writer.writeAttribute(QStringLiteral("Pitch"), QStringLiteral("0"));
            writer.writeAttribute(QStringLiteral("Fov"), QStringLiteral("90"));
            // Times rise by the same step from frame to frame: frame 0 is at 0 and frame 99 at
            // 198000.
            writer.writeAttribute(QStringLiteral("Time"), QString::number(frame * 2000));
            writer.writeAttribute(QStringLiteral("Type"), QString::number(frame % 2 ? 2 : 0));
            writer.writeAttribute(QStringLiteral("Direction"), QStringLiteral("1"));
            writer.writeAttribute(QStringLiteral("TransitionType"), QStringLiteral("0"));
            writer.writeAttribute(QStringLiteral("TransitionTime"), QStringLiteral("2000"));
        }
        // Closes the Layer, then the Tour; the frames are empty elements and leave nothing open.
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return content;
}

// Both projects go into one folder and share its pictures: the second call writes the same
// pictures over again. The folder of the project file must be this one, as the items name their
// pictures by relative paths.
void makeProject(const QString &folder, const QString &filePath, const Size &size, bool windows)
{
    savePicture(folder + QStringLiteral("/resource/image/button.png"), 64, 64);
    savePicture(folder + QStringLiteral("/resource/image/button_press.png"), 64, 64);
    savePicture(folder + QStringLiteral("/resource/image/button_over.png"), 64, 64);
    savePicture(folder + QStringLiteral("/resource/image/photo.png"), 320, 240);
    savePicture(folder + QStringLiteral("/resource/image/poster.png"), 160, 120);
    for (int cell = 0; cell < 4; ++cell)
        savePicture(folder + QStringLiteral("/resource/image/Thumbnail_%1.png").arg(cell), 80, 40);
    QFile file(filePath);
    const QByteArray content = generatedProject(size, windows);
    // A write that takes fewer bytes than the content counts as a failure too. The file is closed
    // when the function returns, so its bytes have left the buffer before the project is timed.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(filePath));
}

// Takes the values by copy, so sorting leaves the caller's order of runs alone. An even count
// gives the mean of the middle two: 9, 3, 5, 7 sort to 3, 5, 7, 9 and give 6. There must be at
// least one value, which main() sees to by raising the runs to 1.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The two lists grow together, one value each per call of timeIt(), so the same index in both is
// the same run.
struct Times
{
    std::vector<double> wall;
    std::vector<double> cpu;
};

// The clock adds up the processor time of every thread of the process, so work spread over several
// threads can show more processor time than wall-clock time.
double processCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Wall-clock and processor milliseconds of the work: on a busy machine the
// processor time is the steadier figure; the wall clock also holds waiting
// for the disk.
void timeIt(Times &times, const std::function<void()> &work)
{
    // The processor time is read outside the wall clock's span, first before it starts and again
    // after it is read, so the wall figure does not include the cost of reading the other clock.
    const double cpuBefore = processCpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    work();
    times.wall.push_back(timer.nsecsElapsed() / 1e6);
    times.cpu.push_back(processCpuMilliseconds() - cpuBefore);
}

// Every token of the file, as the reader's check pass walks it.
qint64 bareTokenCount(const QString &path)
{
    // The file is opened and read anew on each call, so the figure of the bare pass includes
    // reading it, as the figure for opening does.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader reader(file.readAll());
    qint64 tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    // atEnd() is also true once the reader has met an error, so the loop ends on a broken file as
    // well. Without this test a pass cut short would count as a fast one.
    if (reader.hasError())
        qFatal("%s", qPrintable(reader.errorString()));
    return tokens;
}

// Takes the value after the first place the name occurs. The fallback serves when the name is
// absent or is the last argument; a value that is no number gives 0, not the fallback.
int argumentValue(const QStringList &arguments, const QString &name, int fallback)
{
    const int at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

// Times the project's opening, writing and saving against the bare pass,
// each run in turn, and prints the medians.
void timeProject(const char *title, const QString &path, const QString &savedPath, int runs)
{
    // Counting the tokens for the heading reads the whole file before the first run, so the first
    // timed pass does not have to be the one that brings it into the page cache.
    std::printf("%s: %lld bytes, %lld tokens\n", title, static_cast<long long>(QFileInfo(path).size()),
                static_cast<long long>(bareTokenCount(path)));
    Times bare;
    Times open;
    Times write;
    Times save;
    for (int run = 0; run < runs; ++run) {
        timeIt(bare, [&] { bareTokenCount(path); });
        // Each run opens into a new document, made outside the timed work, so nothing that an
        // earlier run loaded can shorten this one. Writing and saving below use what open() filled
        // in, so they must come after it.
        auto document = std::make_unique<LxDocument>(path);
        timeIt(open, [&] {
            if (!document->open())
                qFatal("the project did not open");
        });
        // Writes the same document into memory, which leaves out the cost of the file. Set beside
        // the save, it shows how much of that goes into making the XML.
        timeIt(write, [&] {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            if (!ProjectSerializer(document.get()).write(&buffer))
                qFatal("the project could not be written");
        });
        timeIt(save, [&] {
            ProjectSerializer serializer(document.get());
            // Saves to another path than the one opened, so each run opens and scans the same
            // bytes. From the second run on, the save goes over the file that the one before left.
            if (!serializer.save(savedPath))
                qFatal("%s", qPrintable(serializer.errorString()));
        });
        // Frees the document after the last timing of the run, so its destruction is in no figure.
        document.reset();
    }

    std::printf("  medians of %d runs, ms (wall clock / processor), and the ratio to the bare pass:\n", runs);
    // The ratios divide medians by medians rather than taking a ratio for each run, so the row of
    // the bare pass itself always reads 1.00.
    const double bareWall = median(bare.wall);
    const double bareCpu = median(bare.cpu);
    const auto report = [&](const char *what, const Times &times, const char *goal) {
        const double wall = median(times.wall);
        const double cpu = median(times.cpu);
        std::printf("    %-30s %8.1f / %8.1f   %5.2f / %5.2f x%s\n", what, wall, cpu, wall / bareWall,
                    cpu / bareCpu, goal);
    };
    report("bare reader pass", bare, "");
    report("open", open, "   (goal 3)");
    report("save", save, "   (goal 2)");
    // Timed by itself, not taken out of the save, so it is a comparable share of it and not an
    // exact part.
    report("  of which writing into memory", write, "");
}

// Bytes this process has read from files so far.
qint64 bytesReadSoFar()
{
    // The rchar line of the kernel's file counts the bytes that read calls returned, from the disk
    // or from the cache; pages reached through a memory mapping are not in it. Returns -1 where
    // the file cannot be opened or has no such line.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        // The prefix is six characters long, so mid(6) leaves the number with its leading space,
        // which trimmed() removes.
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// The panoramas project of that many JPEGs with data after their end.
void timeAppendedData(const QString &folder, int panoramas, int megabytes, int runs)
{
    QImage picture(2048, 1024, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5) & 255, (x * y) & 255));
    }
    QByteArray bytes;
    {
        // The buffer writes straight into bytes, and the braces end its life before the appended
        // data is added to the same array.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "JPG", 90))
            qFatal("cannot write the picture");
    }
    // Taken before the data is appended, so that the heading can give the size of the picture
    // alone.
    const qint64 jpegBytes = bytes.size();
    // What a camera appends: bytes of no picture.
    QByteArray appended(megabytes << 20, Qt::Uninitialized);
    // A fixed start gives the same bytes on every run of the program. The unsigned product wraps
    // at 32 bits by rule, and the top byte is used because the low bits of such a generator repeat
    // after short cycles. The first state is 1015568748, whose top byte is 60.
    quint32 state = 1;
    for (char &byte : appended) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    bytes += appended;
    QDir().mkpath(folder + QStringLiteral("/pano"));
    const QString first = folder + QStringLiteral("/pano/room0.jpg");
    QFile file(first);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(first));
    // Closing flushes what the QFile still buffers, so the links below lead to a complete file.
    file.close();
    // Starts at 1, since room0.jpg is the file itself. The names must be the ones
    // generatedProject() gives the panoramas, room0 to one below their number.
    for (int i = 1; i < panoramas; ++i) {
        const QString name = folder + QStringLiteral("/pano/room%1.jpg").arg(i);
        // A hard link needs both names on one file system, which the shared folder ensures, and it
        // fails if the name is taken already.
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData()) != 0)
            qFatal("cannot link %s", qPrintable(name));
    }
    Size size;
    size.panoramas = panoramas;
    // Without items and tours, the project leaves little to open but the panoramas and their
    // pictures, so the bytes read tell about those.
    size.items = 0;
    size.tours = 0;
    const QString path = folder + QStringLiteral("/Appended.lx");
    QFile project(path);
    const QByteArray content = generatedProject(size, false);
    if (!project.open(QIODevice::WriteOnly) || project.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    project.close();

    std::printf("%d panoramas, JPEGs of %lld bytes with %d MB after their end marker\n", panoramas,
                static_cast<long long>(jpegBytes), megabytes);
    Times open;
    std::vector<double> read;
    for (int run = 0; run < runs; ++run) {
        auto document = std::make_unique<LxDocument>(path);
        // Read just before the opening and again just after, so the difference holds the project
        // file and whatever open() reads of the pictures, along with the few bytes of reading the
        // counter itself.
        const qint64 before = bytesReadSoFar();
        timeIt(open, [&] {
            if (!document->open())
                qFatal("the project did not open");
        });
        read.push_back(double(bytesReadSoFar() - before));
    }
    // Divides by 1 << 20, the same megabyte by which the appended data was sized, so the figure
    // can be set against the number of panoramas times the megabytes each carries.
    std::printf("  medians of %d runs: open %.1f ms wall clock, %.1f ms processor; %.1f MB read from files\n", runs,
                median(open.wall), median(open.cpu), median(read) / (1 << 20));
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the QApplication, which picks its platform plug-in as it is constructed. A
    // platform the caller has chosen stays as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    putPartsInPlace();
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // --resave IN OUT: opens one project and saves it elsewhere, so that the
    // bytes two builds save can be compared.
    const int resave = arguments.indexOf(QStringLiteral("--resave"));
    // Both paths have to follow the option; with fewer, the program goes on to the benchmark. The
    // exit code is 0 only when the project was opened and saved.
    if (resave >= 0 && resave + 2 < arguments.size()) {
        LxDocument document(arguments.at(resave + 1));
        if (!document.open())
            return 1;
        return ProjectSerializer(&document).save(arguments.at(resave + 2)) ? 0 : 1;
    }
    Size size;
    // Each option falls back on the value the field already has, so the defaults stand in one
    // place, the struct.
    size.panoramas = argumentValue(arguments, QStringLiteral("--panoramas"), size.panoramas);
    size.items = argumentValue(arguments, QStringLiteral("--items"), size.items);
    size.tours = argumentValue(arguments, QStringLiteral("--tours"), size.tours);
    size.frames = argumentValue(arguments, QStringLiteral("--frames"), size.frames);
    size.windows = argumentValue(arguments, QStringLiteral("--windows"), size.windows);
    size.children = argumentValue(arguments, QStringLiteral("--children"), size.children);
    // At least one run, since median() needs a value to work on.
    size.runs = qMax(1, argumentValue(arguments, QStringLiteral("--runs"), size.runs));

    // The folder and all that is in it go when main() returns. A qFatal() aborts the program
    // without running destructors, so the folder is left behind then.
    QTemporaryDir folder;
    const int appended = argumentValue(arguments, QStringLiteral("--appended"), 0);
    // With a number above 0 this measurement takes the place of the two projects, and that number
    // is used in place of --panoramas. The appended data is at least 1 MB.
    if (appended > 0) {
        timeAppendedData(folder.path(), appended, qMax(1, argumentValue(arguments, QStringLiteral("--appended-mb"), 4)),
                         size.runs);
        return 0;
    }
    const QString panoramasPath = folder.filePath(QStringLiteral("Large.lx"));
    const QString windowsPath = folder.filePath(QStringLiteral("Windows.lx"));
    const QString savedPath = folder.filePath(QStringLiteral("Saved.lx"));
    // Both projects are made before the first timing, so no making of files falls between the
    // measurements.
    makeProject(folder.path(), panoramasPath, size, false);
    makeProject(folder.path(), windowsPath, size, true);

    char title[160];
    std::snprintf(title, sizeof title, "%d panoramas of %d items, %d tours of %d key frames",
                  size.panoramas, size.items, size.tours, size.frames);
    timeProject(title, panoramasPath, savedPath, size.runs);
    // The title's buffer can be used again, as timeProject() has printed the first title by the
    // time it returns. snprintf() cuts a longer text to fit.
    std::snprintf(title, sizeof title, "%d pop-up windows of %d items, %d panoramas without items",
                  size.windows, size.children, size.panoramas);
    timeProject(title, windowsPath, savedPath, size.runs);
    return 0;
}
