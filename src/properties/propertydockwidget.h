// The "Property" dock: one panel for the stage, one for each kind of record
// and one for each widget kind, each built once, when first needed; it shows the panel of whatever
// the active document reports as current or selected.
#pragma once

#include <QDockWidget>
#include <QList>
#include <QPointer>

#include <vector>

class LxDocument;
class LxPanoInfo;
class LxTour;
class QGraphicsItem;
class QStackedWidget;
class StageProWidget;
class WidgetItem;

class PropertyDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    // What a panel is shown for besides a widget kind, which is named by its
    // item type id.
    enum Subject {
        StageSubject = -1,
        PanoramaSubject = -2,
        MapSubject = -3,
        TourSubject = -4,
    };

    explicit PropertyDockWidget(QWidget *parent = nullptr);
    ~PropertyDockWidget() override;

    // Follows the document's current records and selection, or none. Either
    // way the stage panel comes on show, filled from the new document.
    void setDocument(LxDocument *document);
    LxDocument *document() const { return m_document; }

    // The panel of a subject (an item type id or a Subject), or null. A
    // panel is built on first use and kept.
    QWidget *panel(int subject) const;
    QWidget *shownPanel() const;
    StageProWidget *stagePanel() const;

private slots:
    void currentPanoChanged(LxPanoInfo *pano = nullptr);
    void mapSelected(LxPanoInfo *map = nullptr);
    void currentTourChanged(LxTour *tour);
    void itemSelected(QList<QGraphicsItem *> items);
    void itemMovedWithView(WidgetItem *item);
    void editStateChanged(int state);
    void stageShow();

private:
    struct Panel;
    class ValueStartKeeper;

    // Builds the subject's panel when it is first asked for.
    const Panel *panelFor(int subject) const;
    void showRecord(int subject, LxPanoInfo *record, LxTour *tour);
    void showPanel(QWidget *widget);
    void showValuesFromTheirStart(QWidget *panel) const;
    // The stage panel on show, read afresh from the document.
    void showStageAnew();

    // Built on first use, so asking for a panel does not change the dock.
    mutable std::vector<Panel> m_panels;
    QStackedWidget *m_stack = nullptr;
    ValueStartKeeper *m_valueStarts = nullptr;
    QPointer<LxDocument> m_document;
};
