#include "document/uiservices.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QUrl>

namespace {

UiServices *installedServices = nullptr;

} // namespace

const QString UiServices::darkStyleSheet = QStringLiteral(
    "background-color:rgb(80,80,80); color: rgb(255, 255, 255); "
    "QPushButton { background-color: rgb(150, 150,150); color: rgb(255, 255, 255); }");

UiServices::~UiServices() = default;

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
    QMessageBox box(message.icon, message.title, message.text, message.buttons, parent);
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
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QStringList UiServices::openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString UiServices::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString UiServices::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir, QFileDialog::ShowDirsOnly);
}

QColor UiServices::color(QWidget *parent, const QColor &initial, const QString &title)
{
    return QColorDialog::getColor(initial, parent, title);
}

QFont UiServices::font(QWidget *parent, const QFont &initial, const QString &title, bool *accepted)
{
    return QFontDialog::getFont(accepted, initial, parent, title);
}

bool UiServices::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
