// The property panel of the stage itself: its size with the link between
// width and height, its background colour and picture, and whether the
// stage frame is drawn translucent while the skin is designed.
#pragma once

#include <QPointer>
#include <QScrollArea>

#include <memory>

class LxDocument;

namespace Ui {
class StageProWidget;
}

class StageProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit StageProWidget(QWidget *parent = nullptr);
    ~StageProWidget() override;

    // Edits the document's stage from now on and shows its settings; with
    // none the panel edits nothing.
    void setDocument(LxDocument *document);
    LxDocument *document() const { return m_document; }

private slots:
    void editingWidthFinished();
    void editingHeightFinished();
    void colorChanged();
    void on_SelectFilePath_clicked();
    void lockChanged(int state);
    void isAplphaDisplay(int state);

private:
    // Takes a typed side into the document, the other side following when
    // the two are linked.
    void editSide(int LxDocument::*side, int LxDocument::*linkedSide, QLineEdit *field,
                  QLineEdit *linkedField);

    std::unique_ptr<Ui::StageProWidget> ui;
    QPointer<LxDocument> m_document;
};
