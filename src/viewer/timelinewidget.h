// The tour timeline, the content of the main window's timeline dock: the
// layers of the active document's current tour on the left, its key frames
// on a time axis on the right, with the buttons and scroll bars around them.
// It reaches the stage's viewer only through the document's relays: seek,
// play, stop and edited tours go out, play times and views come back.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class FrameEditor;
class LayerEditor;
class LxDocument;
class LxTour;

namespace Ui {
class TimeLineWidget;
}

class TimeLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TimeLineWidget(QWidget *parent = nullptr);
    ~TimeLineWidget() override;

    // Binds the timeline to the active document, or to none: it shows that
    // document's current tour and panorama, with nothing selected, and talks
    // to no other.
    void setDocument(LxDocument *document);
    LxDocument *document() const { return m_pDocument; }
    LxTour *tour() const { return m_pTour; }

    FrameEditor *frameEditor() const;
    LayerEditor *layerEditor() const;
    // Whether reported play times move the play head.
    bool followsPlay() const { return m_bFollowPlay; }

signals:
    void play();
    void pause();
    void stop();
    void seek(int nSecond);

public slots:
    void setTour(LxTour *pTour);
    void passTimeChanged(int nTime);
    void seekTime(int nSecond);
    void calScrollBar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_pPlayBtn_clicked();
    void on_pSoundBtn_clicked();

private:
    void detachDocument();
    // The tool bars over the layers and over the key frames: as tall as the
    // taller one's buttons, captions and frame-rate field need at the font,
    // and both alike, so that the rows below them stand side by side.
    void fitToolBars();

    std::unique_ptr<Ui::TimeLineWidget> m_pUi;
    QPointer<LxDocument> m_pDocument;
    LxTour *m_pTour = nullptr;   // the document's
    bool m_bFollowPlay = true;
    QList<QMetaObject::Connection> m_documentConnections;
};
