// The one-page wizard that starts a new project: its name and parent
// folder, the stage size (a preset or the author's own) and the panoramas
// and maps it begins with. Nothing is written before Finish; then the
// project folder is made, the listed images are copied into it and the new
// document is handed to the caller.
#pragma once

#include <QSize>
#include <QWizard>

#include <memory>

class LxDocument;

namespace Ui {
class ProjectCreatorWizard;
}

class ProjectCreatorWizard : public QWizard
{
    Q_OBJECT

public:
    explicit ProjectCreatorWizard(QWidget *parent = nullptr);
    ~ProjectCreatorWizard() override;

    // Runs the wizard modally. The new document, which the caller takes
    // over, or null when the author cancelled, listed no panorama or the
    // project folder could not be made.
    LxDocument *createProject();

    // Refuses Finish while the name or folder cannot make a new project.
    bool validateCurrentPage() override;

    // The size of the whole desktop that the "AutoSize" preset follows; an
    // empty size (the default) takes the screens'. For tests.
    static void setDesktopSize(const QSize &size);

    // 1 when the last dialog run by createProject was accepted, else 0.
    int execResult = 0;

private slots:
    void currentIndexChanged(int index);
    void widthChanged(int value);
    void heightChanged(int value);

private:
    // Copies the listed images into the document's project folder and
    // lists them there; the names of those that could not be copied.
    QStringList importLists(LxDocument *doc);
    void showError(const QString &text);

    std::unique_ptr<Ui::ProjectCreatorWizard> ui;
    int customWidth = 800;
    int customHeight = 600;
    bool customSize = false;
    bool autoSize = true;
};
