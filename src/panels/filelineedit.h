// A line edit that takes the path of a file or folder dropped on it. The
// drop only fills the text; the path counts once the edit is finished.
#pragma once

#include <QLineEdit>

class FileLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FileLineEdit(QWidget *parent = nullptr);
    ~FileLineEdit() override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
