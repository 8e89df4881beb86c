// A folder path in a line edit with a browse button. A folder dropped on the
// line edit only fills it; finishing the edit takes the path. The control
// never makes a folder: whoever uses the path does, once it is confirmed.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class QDirPickerCtrl;
}

class QDirPickerCtrl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString m_strPath READ dirPath WRITE setDirPath)

public:
    explicit QDirPickerCtrl(QWidget *parent = nullptr);
    ~QDirPickerCtrl() override;

    // The text of the line edit, which becomes the current path.
    QString dirPath();
    // Shows the path without reporting it.
    void setDirPath(const QString &path);

signals:
    void dirPathChanged();

protected:
    // The line edit and button stay whole and centred at any height.
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void browse();
    void editingFinished();

private:
    std::unique_ptr<Ui::QDirPickerCtrl> ui;
    QString m_strPath;
};
