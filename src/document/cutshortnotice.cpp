#include "document/cutshortnotice.h"

#include "document/pictureend.h"
#include "document/picturefile.h"
#include "document/uiservices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QWidget>

namespace {

QMutex noting;
// How many Gathering live; the warning waits for the last to go.
int gatherings = 0;
// The pictures noted since the last warning; a warning is on its way while
// it holds any.
QStringList &noted()
{
    static QStringList pictures;
    return pictures;
}

void tell()
{
    if (gatherings > 0)
        return;
    QStringList pictures;
    {
        const QMutexLocker lock(&noting);
        pictures.swap(noted());
    }
    if (pictures.isEmpty())
        return;
    QStringList sentences;
    for (const QString &picture : std::as_const(pictures))
        sentences << PictureEnd::message(picture);
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = QCoreApplication::translate("CutShortNotice", "Warning");
    message.text = QCoreApplication::translate("CutShortNotice",
                                               "%n picture(s) you picked end early and can be shown only in part:",
                                               nullptr, int(pictures.size()));
    message.details = sentences.join(QLatin1Char('\n'));
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(QApplication::activeWindow(), message);
}

} // namespace

void CutShortNotice::note(const QString &path)
{
    if (path.isEmpty() || !PictureEnd::cutShort(PictureFile(path)))
        return;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    const QString shown = QFileInfo(path).absoluteFilePath();
    const QMutexLocker lock(&noting);
    QStringList &pictures = noted();
    if (pictures.contains(shown))
        return;
    // Told after the step that picked it, on the program's own thread, once
    // for everything the step took.
    if (pictures.isEmpty())
        QMetaObject::invokeMethod(application, [] { tell(); }, Qt::QueuedConnection);
    pictures << shown;
}

CutShortNotice::Gathering::Gathering()
{
    ++gatherings;
}

CutShortNotice::Gathering::~Gathering()
{
    if (--gatherings > 0)
        return;
    QCoreApplication *application = QCoreApplication::instance();
    const QMutexLocker lock(&noting);
    if (application && !noted().isEmpty())
        QMetaObject::invokeMethod(application, [] { tell(); }, Qt::QueuedConnection);
}
