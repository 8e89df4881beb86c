#include "app/mainwindow.h"
#include "app/programstyle.h"
#include "app/startpagedlg.h"
#include "document/leftovers.h"
#include "document/memoryshortage.h"
#include "document/paintingthreads.h"
#include "kinds/partsinplace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStyle>

int main(int argc, char *argv[])
{
    // Before Qt starts its threads.
    MemoryShortage::fitAllocatorToAddressLimit();
    putPartsInPlace();
    QApplication app(argc, argv);
    // While the memory is there for their stacks.
    PaintingThreads::prepare();
    QApplication::setOrganizationName(QStringLiteral("Skyloom"));
    QApplication::setApplicationName(QStringLiteral("Skyloom"));
    ProgramStyle::install();
    // Panoramas of 16000 x 8000 and more take well over Qt's default 128 MB.
    QImageReader::setAllocationLimit(2048);
    // What a run killed last time left among the author's files goes.
    tidyAfterKilledRuns();

    MainWindow window;
    window.setStyleSheet(QStringLiteral("QMainWindow::separator{width: 0;} "));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                               screen->availableGeometry()));
    window.showMaximized();
    // Built once; it stays, hidden, until the program ends.
    StartPageDlg startPage(&window);
    startPage.exec();
    return app.exec();
}
