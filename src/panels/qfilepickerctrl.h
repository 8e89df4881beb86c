// A file path in a line edit with a browse button; a file dropped on it is
// taken at once. The embedding panel sets the file dialog's filter.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QValidator;

namespace Ui {
class QFilePickerCtrl;
}

class QFilePickerCtrl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString m_strPath READ filePath WRITE setFilePath)

public:
    explicit QFilePickerCtrl(QWidget *parent = nullptr);
    ~QFilePickerCtrl() override;

    QString filePath() const { return m_strPath; }
    // Shows the path without reporting it.
    void setFilePath(const QString &path);

    // The validator of both path pickers: at least one character and none of
    // * ? " < > |.
    static QValidator *newPathValidator(QObject *parent);

    QString m_strFilter;

signals:
    void filePathChanged();

protected:
    // The line edit and button stay whole and centred at any height.
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void Browse();
    void editingFinished();

private:
    std::unique_ptr<Ui::QFilePickerCtrl> ui;
    QString m_strPath;
};
