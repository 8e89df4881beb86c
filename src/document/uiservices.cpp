#include "document/uiservices.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWindow>

namespace {

UiServices *installedServices = nullptr;

// A file dialog sized for the paths it shows: the folder it looks in reads
// whole at a large desktop font too, as far as the screen has room.
void openFileDialogFor(QFileDialog &dialog, QWidget *parent)
{
    UiServices::standApart(dialog, parent);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size();
    dialog.resize(dialog.sizeHint().expandedTo(room * 2 / 3).boundedTo(room));
}

} // namespace

const QString UiServices::darkStyleSheet = QStringLiteral(
    "background-color:rgb(80,80,80); color: rgb(255, 255, 255); "
    "QPushButton { background-color: rgb(150, 150,150); color: rgb(255, 255, 255); }");

UiServices::~UiServices() = default;

void UiServices::standApart(QDialog &dialog, QWidget *parent)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    QWidget *window = parent ? parent->window() : nullptr;
    if (!window || !window->windowHandle())
        return;
    dialog.winId();
    if (QWindow *handle = dialog.windowHandle())
        handle->setTransientParent(window->windowHandle());
}

UiServices &UiServices::instance()
{
    static UiServices realDialogs;
    return installedServices ? *installedServices : realDialogs;
}

UiServices *UiServices::install(UiServices *services)
{
    UiServices *previous = installedServices;
    installedServices = services;
    return previous;
}

QMessageBox::StandardButton UiServices::showMessage(QWidget *parent, const Message &message)
{
    QMessageBox box(message.icon, message.title, message.text, message.buttons);
    standApart(box, parent);
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    if (!message.styleSheet.isEmpty())
        box.setStyleSheet(message.styleSheet);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton UiServices::warning(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return showMessage(parent, {QMessageBox::Warning, title, text, buttons, defaultButton, QString()});
}

QMessageBox::StandardButton UiServices::critical(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return showMessage(parent, {QMessageBox::Critical, title, text, buttons, defaultButton, QString()});
}

QMessageBox::StandardButton UiServices::information(QWidget *parent, const QString &title,
                                                    const QString &text, QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return showMessage(parent, {QMessageBox::Information, title, text, buttons, defaultButton, QString()});
}

QMessageBox::StandardButton UiServices::question(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return showMessage(parent, {QMessageBox::Question, title, text, buttons, defaultButton, QString()});
}

QString UiServices::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    return chosenFiles(parent, caption, dir, filter, QFileDialog::ExistingFile).value(0);
}

QStringList UiServices::openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter)
{
    return chosenFiles(parent, caption, dir, filter, QFileDialog::ExistingFiles);
}

QString UiServices::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    QFileDialog dialog(nullptr, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    openFileDialogFor(dialog, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString UiServices::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    QFileDialog dialog(nullptr, caption, dir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    openFileDialogFor(dialog, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QStringList UiServices::chosenFiles(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter, int mode)
{
    QFileDialog dialog(nullptr, caption, dir, filter);
    dialog.setFileMode(QFileDialog::FileMode(mode));
    openFileDialogFor(dialog, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QColor UiServices::color(QWidget *parent, const QColor &initial, const QString &title)
{
    QColorDialog dialog(initial);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    standApart(dialog, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

QFont UiServices::font(QWidget *parent, const QFont &initial, const QString &title, bool *accepted)
{
    QFontDialog dialog(initial);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    standApart(dialog, parent);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    if (accepted)
        *accepted = chosen;
    return chosen ? dialog.selectedFont() : initial;
}

bool UiServices::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
