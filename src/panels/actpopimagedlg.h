// The editor of a pop-image action: the picture, copied into the project's
// resource/image folder as soon as it is chosen, shown in a scrollable
// preview, and its scale in percent.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class LxActPopupImage;
class QLabel;
class QScrollBar;

namespace Ui {
class ActPopImageDlg;
}

class ActPopImageDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ActPopImageDlg(QWidget *parent = nullptr);
    ~ActPopImageDlg() override;

    // The folder of the project the action belongs to: pictures are read
    // against it and copied into it.
    void setProjectFolder(const QString &folder) { projectFolder = folder; }
    // Shows the action's picture at its scale. Null only forgets the action.
    void setAction(LxActPopupImage *action);

    // Shows the preview at factor times the picture's size.
    void scaleImage(double factor);
    static void adjustScrollBar(QScrollBar *bar, double factor);

    Ui::ActPopImageDlg *form() const { return ui.get(); }
    QLabel *preview() const { return imageLabel; }

    // Cancel, Escape and the close button give the action back the picture,
    // scale and size it had when the dialog opened; every close clears the
    // preview.
    void done(int result) override;

    double previewScale = 1.0;
    // The project-relative path of the picture chosen or loaded last; the
    // menu names the pop-up window's background with it after OK.
    QString imagePath;

private slots:
    void ImageFilePathChanged();
    void ImageScaleChanged(int value);

private:
    // Reports a picture that cannot be shown; the dialog stays open.
    void reportUnreadable(const QString &path, const QString &reason = QString());

    std::unique_ptr<Ui::ActPopImageDlg> ui;
    LxActPopupImage *action = nullptr; // not owned
    QLabel *imageLabel = nullptr;      // owned by the scroll area
    QString projectFolder;

    // The action as it was opened, for a cancel.
    QString openedImagePath;
    float openedScale = 1.0f;
    int openedWidth = 0;
    int openedHeight = 0;
};
