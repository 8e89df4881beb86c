// The property panel of the current map: its name and size shown (the size
// as the map's picture comes), its transition effect and duration edited
// straight into the record and announced to the document, which has the
// panel show the map again.
#pragma once

#include "browser/recordpanelstyle.h"

#include <QPointer>
#include <QScrollArea>
#include <QUndoStack>

class LxDocument;
class LxPanoInfo;
class QComboBox;
class QLineEdit;

class LxMapProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit LxMapProWidget(QWidget *parent = nullptr);
    ~LxMapProWidget() override;

    // Another document lets go of the map of the one before.
    void setDocument(LxDocument *document);
    // Shows the map and edits it from now on; null edits nothing and leaves
    // the values shown.
    void setMap(LxPanoInfo *map);

    // The map edited, or null once it was deleted.
    LxPanoInfo *map() const;

    QLineEdit *pNameLineEdit = nullptr;
    QLineEdit *pWidthLineEdit = nullptr;
    QLineEdit *pHeightLineEdit = nullptr;
    QComboBox *pEffectComboBox = nullptr;
    QLineEdit *pDurationLineEdit = nullptr;

public slots:
    void effectChanged();
    // Whole seconds from 0; other text is refused and the stored time shown.
    void DurationChanged();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setupUi();
    void retranslateUi();
    // The map's size as its picture shows it, 0 until it is read.
    void showSize();
    // Every field that changes the record tells the map list so, which the
    // project's modified mark follows.
    void recordEdited(LxPanoInfo *edited);

    RecordPanelStyle::Captions m_captions;
    LxPanoInfo *m_map = nullptr;
    QPointer<QUndoStack> m_mapAlive;
    QPointer<LxDocument> m_document;
    // The map shown tells of its picture's coming through this.
    QMetaObject::Connection m_following;
};
