/*
 * Accepts drags that carry a URI list and, on a drop, replaces the text with the local path of the
 * first entry.
 */
#include "panels/filelineedit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

FileLineEdit::FileLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

FileLineEdit::~FileLineEdit() = default;

void FileLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers no drop to a widget that has not accepted the drag on entry.
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void FileLineEdit::dropEvent(QDropEvent *event)
{
    // Something that is no local file (a web address) leaves the text alone.
    const QList<QUrl> urls = event->mimeData()->urls();
    const QString path = urls.isEmpty() ? QString() : urls.first().toLocalFile();
    if (!path.isEmpty())
        setText(path);
    event->acceptProposedAction();
}
