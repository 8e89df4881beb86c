/*
 * Builds the form for picture hotspots and carries edits between its controls and the first bound
 * hotspot. setItems fills the form; after that the geometry and picture slots look the hotspot up
 * again through boundHotspot and do nothing when none is bound. Size and place go through
 * PanelFields, picked pictures through PanelForm together with the project from setDocument, and a
 * picture that was taken ends in updateWebMapMarker. A hotspot being deleted calls forgetHotspot,
 * so that no slot works on a dead pointer.
 */
#include "widgets/hotspotprowidget.h"

#include "document/lxdocument.h"
#include "document/picturefile.h"
#include "panels/hint.h"
#include "panels/lxactwidget.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"
#include "panels/qfilepickerctrl.h"
#include "stage/lxscene.h"
#include "widgets/hotspotitem.h"
#include "widgets/panelfields.h"
#include "widgets/statepicturefields.h"

#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

HotspotProWidget::HotspotProWidget(QWidget *parent)
    : QScrollArea(parent)
{
    initPropertyResources();
    buildForm();

    // QLineEdit holds back editingFinished while its validator does not accept the text, so a
    // typed width of 5 or an empty field never reaches the hotspot. Text put in by setText is not
    // checked, so a hotspot 600 wide can still be shown.
    pWidthLineEdit->setValidator(new QIntValidator(10, 500, this));
    pHeightLineEdit->setValidator(new QIntValidator(10, 500, this));
    pXLineEdit->setValidator(new QIntValidator(0, 1000, this));
    pYLineEdit->setValidator(new QIntValidator(0, 1000, this));
    for (QFilePickerCtrl *picker : {pNormalFilePickerCtrl, pOverFilePickerCtrl, pClickFilePickerCtrl})
        picker->m_strFilter = PictureFile::dialogFilter();
    // The hint line only displays the text; it is changed through the mHintSet button.
    pTipsTextLineEdit->setEnabled(false);

    // Each control reaches its slot once, however often hotspots are bound.
    for (QLineEdit *field : {pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &HotspotProWidget::editingFinished);
    connect(pNormalFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &HotspotProWidget::normalFilePathChanged);
    connect(pClickFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &HotspotProWidget::clickFilePathChanged);
    connect(pOverFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &HotspotProWidget::overFilePathChanged);
    connect(mHintSet, &QPushButton::clicked, this, &HotspotProWidget::Hintclicked);
}

HotspotProWidget::~HotspotProWidget()
{
    // Closing takes the focus off a field, which would report a finished
    // edit to a panel that is half gone.
    for (QLineEdit *field : {pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit})
        field->disconnect(this);
    PanelForm::releaseItems(this, m_items);
}

void HotspotProWidget::buildForm()
{
    using PanelForm::label;
    using PanelForm::place;
    // In the designer's order, which is also the keyboard's: the pictures
    // first, then the name and geometry above them.
    QWidget *central = PanelForm::startForm(this, "HotspotProWidget", 559);
    central->setMinimumSize(224, 228);

    auto *pictures = place<QGroupBox>(central, "groupBox", {10, 110, 241, 161});
    pictures->setTitle(tr("Image"));
    for (QLabel *caption : {label(pictures, "pNormalLabel", {10, 30, 42, 20}, tr("Normal:")),
                            label(pictures, "pOverLabel", {10, 60, 30, 20}, tr("Over:")),
                            label(pictures, "pClickLabel", {10, 100, 36, 20}, tr("click:"))})
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    pNormalFilePickerCtrl = place<QFilePickerCtrl>(pictures, "pNormalFilePickerCtrl", {54, 22, 171, 32});
    pOverFilePickerCtrl = place<QFilePickerCtrl>(pictures, "pOverFilePickerCtrl", {54, 57, 171, 32});
    pClickFilePickerCtrl = place<QFilePickerCtrl>(pictures, "pClickFilePickerCtrl", {54, 92, 171, 32});
    pTipsTextLineEdit = place<QLineEdit>(pictures, "pTipsTextLineEdit", {60, 130, 131, 24});
    label(pictures, "label_2", {10, 130, 41, 20}, tr("Hint"));
    mHintSet = place<QPushButton>(pictures, "mHintSet", {195, 130, 24, 24});
    PanelForm::giveHintIcon(mHintSet);

    pLxActWidget = place<LxActWidget>(central, "pLxActWidget", {10, 290, 241, 251});

    auto *geometry = place<QGroupBox>(central, "groupBox_2", {10, 5, 241, 101});
    pXLineEdit = place<QLineEdit>(geometry, "pXLineEdit", {160, 40, 61, 20});
    pWidthLineEdit = place<QLineEdit>(geometry, "pWidthLineEdit", {50, 40, 61, 20});
    label(geometry, "pWidthLabel", {20, 40, 16, 20}, tr("W"))->setAlignment(Qt::AlignCenter);
    pNameLineEdit = place<QLineEdit>(geometry, "pNameLineEdit", {50, 10, 171, 20});
    // The name is shown, not edited here.
    pNameLineEdit->setReadOnly(true);
    pYLineEdit = place<QLineEdit>(geometry, "pYLineEdit", {160, 70, 61, 20});
    label(geometry, "pNameLabel", {10, 10, 31, 20}, tr("Name:"));
    pHeightLineEdit = place<QLineEdit>(geometry, "pHeightLineEdit", {50, 70, 61, 20});
    label(geometry, "pHeightLabel", {20, 70, 16, 20}, tr("H"))->setAlignment(Qt::AlignCenter);
    label(geometry, "pYLabel", {140, 70, 16, 20}, tr("Y"))->setAlignment(Qt::AlignCenter);
    label(geometry, "pXLabel", {140, 40, 16, 20}, tr("X"))->setAlignment(Qt::AlignCenter);

    // The list type is spelled out because the controls have different classes, from which a plain
    // braced list could not deduce one element type.
    for (QWidget *field : std::initializer_list<QWidget *>{
             pNameLineEdit, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit, pNormalFilePickerCtrl,
             pOverFilePickerCtrl, pClickFilePickerCtrl, pTipsTextLineEdit})
        field->setStyleSheet(QLatin1String(PanelForm::fieldStyle));
    // The scroll area owns the form from here on, so the control pointers live as long as the
    // panel does.
    setWidget(central);
}

// The project is held by a QPointer, which turns null if the project is deleted first; onWebMap
// then answers false.
void HotspotProWidget::setDocument(LxDocument *document)
{
    m_document = document;
    pLxActWidget->setDocument(document);
}

// When no hotspot is among the items, the function returns before touching a control, and the form
// goes on showing its old values.
void HotspotProWidget::setItems(QList<QGraphicsItem *> items)
{
    HotspotItem *hotspot = PanelForm::bindItems(this, items, m_items);
    if (!hotspot)
        return;
    // The action list gets the address of the hotspot's own model, so it must let go of it before
    // the hotspot dies; forgetHotspot passes the list along with the hotspot.
    pLxActWidget->setModel(&hotspot->actionModel);

    // A filePathChanged sent while the form is filled would run the picture slots, which would
    // treat the stored path as a newly picked one. The blockers hold until the function returns.
    // The line edits need none, since setText does not emit editingFinished.
    const QSignalBlocker blockNormal(pNormalFilePickerCtrl);
    const QSignalBlocker blockOver(pOverFilePickerCtrl);
    const QSignalBlocker blockClick(pClickFilePickerCtrl);
    pNameLineEdit->setText(hotspot->name);
    PanelFields::showGeometry(*hotspot, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit);
    pNormalFilePickerCtrl->setFilePath(hotspot->normalImage);
    pOverFilePickerCtrl->setFilePath(hotspot->overImage);
    pClickFilePickerCtrl->setFilePath(hotspot->pressImage);
    pTipsTextLineEdit->setText(hotspot->hint.text);
    updateWebMapMarker(hotspot);
}

void HotspotProWidget::forgetHotspot(HotspotItem *hotspot)
{
    PanelForm::forgetItem(m_items, hotspot, pLxActWidget);
}

// The four geometry fields share this slot, so finishing any one of them applies width, height, X
// and Y together.
void HotspotProWidget::editingFinished()
{
    HotspotItem *hotspot = boundHotspot();
    if (!hotspot)
        return;
    PanelFields::applyGeometry(*hotspot, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit);
}

// Works like storePicked for the normal picture, but may also resize the hotspot. The last
// argument allows that: it is false on the web map, where a marker hotspot keeps its empty rect,
// and false without a project.
void HotspotProWidget::normalFilePathChanged()
{
    HotspotItem *hotspot = boundHotspot();
    // Off the web map the hotspot takes the picture's size around its centre.
    if (!hotspot
        || !PanelForm::takePickedNormalPicture(*hotspot, pNormalFilePickerCtrl, m_document, this,
                                               m_document && !onWebMap()))
        return;
    hotspot->update();
    updateWebMapMarker(hotspot);
}

// The member pointer lets one function serve both the press and the over picture. The marker is
// refreshed only when takePickedPicture reports that it took the file.
void HotspotProWidget::storePicked(QFilePickerCtrl *picker, QString HotspotItem::*field)
{
    HotspotItem *hotspot = boundHotspot();
    if (hotspot && PanelForm::takePickedPicture(*hotspot, hotspot->*field, picker, m_document, this))
        updateWebMapMarker(hotspot);
}

void HotspotProWidget::clickFilePathChanged()
{
    storePicked(pClickFilePickerCtrl, &HotspotItem::pressImage);
}

void HotspotProWidget::overFilePathChanged()
{
    storePicked(pOverFilePickerCtrl, &HotspotItem::overImage);
}

// The hint is named by a member pointer, and the whole list of bound hotspots is passed rather
// than just the first.
void HotspotProWidget::Hintclicked()
{
    editBoundHint(this, m_items, m_document.data(), &HotspotItem::hint, pTipsTextLineEdit);
}

bool HotspotProWidget::onWebMap() const
{
    return m_document && m_document->editState == LxDocument::WebMap;
}

// A null hotspot, one that is in no scene, and one in a scene other than an LxScene all give a
// null stage, and nothing is sent.
void HotspotProWidget::updateWebMapMarker(HotspotItem *hotspot)
{
    if (auto *stage = hotspot ? qobject_cast<LxScene *>(hotspot->scene()) : nullptr)
        stage->pushMarkerPictures(hotspot);
}
