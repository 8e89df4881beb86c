#include <QApplication>
#include <QImageReader>
#include <QMainWindow>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Skyloom"));
    QApplication::setApplicationName(QStringLiteral("Skyloom"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Panoramas of 16000 x 8000 and more take well over Qt's default 128 MB.
    QImageReader::setAllocationLimit(2048);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Skyloom"));
    window.showMaximized();
    return app.exec();
}
