/*
 * Builds the radar's form, connects its controls once and then carries values both ways between
 * them and the first bound radar. setItems loads the form with the controls' signals blocked, and
 * the slots write later edits straight into that radar. The preview's view turns and widens the
 * sector drawn in the editor, while sectors reported by the editor pass through sectorPoints
 * before the radar keeps them. setDocument empties the list of bound radars, so it has to come
 * before setItems. That list holds plain pointers, so forgetRadar must run before a bound radar is
 * destroyed.
 */
#include "widgets/radarprowidget.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "panels/hint.h"
#include "panels/panelform.h"
#include "panels/propertyresources.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "stage/lxscene.h"
#include "viewer/lxplayer.h"
#include "widgets/lxradarsyn.h"
#include "widgets/panelfields.h"
#include "widgets/panellook.h"
#include "widgets/radaritem.h"
#include "widgets/radarprowidgetform.h"
#include "widgets/statepicturefields.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

// Places the controls by fixed coordinates, without a layout. Top to bottom come the geometry box
// at y 5, the image box at 110, the scene director at 270 and the background row at 584, whose
// swatch ends at 584 + 24 = 608, the height given to the contents. A box that grows needs
// everything below it moved by hand.
void Ui_RadarProwidget::setupUi(QScrollArea *panel)
{
    using PanelFields::addField;
    using PanelFields::addLabel;
    const QString darkStyle = QStringLiteral("background-color: rgb(80, 80, 80);");
    const QString clearStyle = QStringLiteral("background-color: rgba(255, 255, 255, 0);");
    QPalette clearPalette = PanelFields::labelPalette();
    // Alpha 0 in these roles and groups lets the labels lying on the sector editor show what is
    // painted beneath them.
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window}) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            clearPalette.setBrush(group, role, QBrush(QColor(255, 255, 255, 0)));
    }

    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("RadarProwidget"));
    panel->resize(263, 610);
    panel->setStyleSheet(QStringLiteral("background-color: rgba(110, 110, 110,255);"));
    panel->setWidgetResizable(true);

    // Created without a parent; setWidget at the end hands it to the scroll area, which then owns
    // it and the controls inside.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 261, 608);

    groupBox_2 = new QGroupBox(scrollAreaWidgetContents);
    PanelLook::place(groupBox_2, "groupBox_2", QRect(10, 270, 241, 311));
    groupBox_2->setPalette(PanelFields::labelPalette());
    pPanoComboBox = new QComboBox(groupBox_2);
    PanelLook::place(pPanoComboBox, "pPanoComboBox", QRect(10, 20, 221, 24));
    pPanoComboBox->setPalette(PanelLook::comboPalette());
    // The white of the combo palette: under a style sheet the entry is drawn
    // in the sheet's colour, black unless it names one.
    pPanoComboBox->setStyleSheet(darkStyle + QStringLiteral(" color: white;"));
    pLxPlayer = new LxPlayer(groupBox_2);
    PanelLook::place(pLxPlayer, "pLxPlayer", QRect(10, 50, 221, 121));
    pLxPlayer->setStyleSheet(darkStyle);
    pScanAreaControl = new LxRadarSyn(groupBox_2);
    PanelLook::place(pScanAreaControl, "pScanAreaControl", QRect(10, 175, 221, 131));
    pScanAreaControl->setStyleSheet(darkStyle);

    // This button and the colour and opacity controls are children of the sector editor, so their
    // coordinates count from its corner: 170 + 49 = 219 just fits its width of 221.
    pushButton = new QPushButton(pScanAreaControl);
    PanelLook::place(pushButton, "pushButton", QRect(170, 0, 49, 49));
    pushButton->setIcon(QIcon(QStringLiteral(":/Widget/compass_81.png")));
    pushButton->setIconSize(QSize(49, 49));
    pushButton->setFlat(true);
    p_mScanAreaColorValue = PanelLook::makeSwatch(pScanAreaControl, "p_mScanAreaColorValue", QRect(195, 55, 24, 24));
    label = addLabel(pScanAreaControl, QStringLiteral("label"), QRect(160, 55, 31, 24), false);
    label->setPalette(clearPalette);
    // The editor's style sheet has no selector and so reaches its children; without a sheet of its
    // own the label would get the dark background.
    label->setStyleSheet(clearStyle);
    p_mScanAreaColorAlphaValue = new QSpinBox(pScanAreaControl);
    PanelLook::place(p_mScanAreaColorAlphaValue, "p_mScanAreaColorAlphaValue", QRect(160, 105, 55, 20));
    p_mScanAreaColorAlphaValue->setPalette(PanelLook::spinPalette());
    // With the spin box's default minimum of 0 this gives 0 to 100, the scale on which setItems
    // shows the radar's scanAreaAlpha.
    p_mScanAreaColorAlphaValue->setMaximum(100);
    p_mScanAreaColorAlphaText = addLabel(pScanAreaControl, QStringLiteral("p_mScanAreaColorAlphaText"),
                                         QRect(160, 85, 41, 20), false);
    p_mScanAreaColorAlphaText->setPalette(clearPalette);
    p_mScanAreaColorAlphaText->setStyleSheet(clearStyle);

    groupBox = new QGroupBox(scrollAreaWidgetContents);
    PanelLook::place(groupBox, "groupBox", QRect(10, 110, 241, 151));
    groupBox->setPalette(PanelFields::labelPalette());
    mHintSet = new QPushButton(groupBox);
    PanelLook::place(mHintSet, "mHintSet", QRect(190, 110, 24, 24));
    PanelForm::giveHintIcon(mHintSet);
    QSizePolicy fixedWidth(QSizePolicy::Fixed, QSizePolicy::Preferred);
    pNormalLabel = addLabel(groupBox, QStringLiteral("pNormalLabel"), QRect(17, 20, 42, 20), false);
    fixedWidth.setHeightForWidth(pNormalLabel->sizePolicy().hasHeightForWidth());
    pNormalLabel->setSizePolicy(fixedWidth);
    const auto picker = [&](const char *name, const QRect &geometry) {
        auto *control = new QFilePickerCtrl(groupBox);
        PanelLook::place(control, name, geometry);
        control->setStyleSheet(PanelLook::fieldStyle);
        return control;
    };
    pClickFilePickerCtrl = picker("pClickFilePickerCtrl", QRect(60, 80, 161, 24));
    pNormalFilePickerCtrl = picker("pNormalFilePickerCtrl", QRect(60, 20, 161, 24));
    pTipsTextLineEdit = addField(groupBox, QStringLiteral("pTipsTextLineEdit"), QRect(65, 110, 120, 24));
    label_2 = addLabel(groupBox, QStringLiteral("label_2"), QRect(15, 110, 31, 20), false);
    pOverLabel = addLabel(groupBox, QStringLiteral("pOverLabel"), QRect(15, 50, 30, 20), false);
    pOverLabel->setSizePolicy(fixedWidth);
    pClickLabel = addLabel(groupBox, QStringLiteral("pClickLabel"), QRect(15, 80, 36, 20), false);
    pClickLabel->setSizePolicy(fixedWidth);
    pOverFilePickerCtrl = picker("pOverFilePickerCtrl", QRect(60, 50, 161, 24));

    groupBox_3 = new QGroupBox(scrollAreaWidgetContents);
    PanelLook::place(groupBox_3, "groupBox_3", QRect(10, 5, 241, 101));
    p_mRadarYValue = addField(groupBox_3, QStringLiteral("p_mRadarYValue"), QRect(160, 70, 61, 20));
    p_mRadarWidthLabel = addLabel(groupBox_3, QStringLiteral("p_mRadarWidthLabel"), QRect(10, 40, 31, 20), true);
    p_mRadarHeightLabel = addLabel(groupBox_3, QStringLiteral("p_mRadarHeightLabel"), QRect(10, 70, 31, 20), true);
    p_mRadarWidthValue = addField(groupBox_3, QStringLiteral("p_mRadarWidthValue"), QRect(50, 40, 60, 20));
    p_mRadarXValue = addField(groupBox_3, QStringLiteral("p_mRadarXValue"), QRect(160, 40, 61, 20));
    p_mRadarNameLabel = addLabel(groupBox_3, QStringLiteral("p_mRadarNameLabel"), QRect(10, 10, 31, 20), true);
    p_mRadarNameValue = addField(groupBox_3, QStringLiteral("p_mRadarNameValue"), QRect(50, 10, 171, 24));
    p_mRadarXLabel = addLabel(groupBox_3, QStringLiteral("p_mRadarXLabel"), QRect(130, 40, 16, 20), true);
    p_mRadarYLabel = addLabel(groupBox_3, QStringLiteral("p_mRadarYLabel"), QRect(130, 70, 16, 20), true);
    p_mRadarHeightValue = addField(groupBox_3, QStringLiteral("p_mRadarHeightValue"), QRect(50, 70, 60, 20));

    // The background's colour or picture, in one row under the scene
    // director, inside the dock's width.
    p_mBgColorValue = PanelLook::makeSwatch(scrollAreaWidgetContents, "p_mBgColorValue", QRect(85, 584, 24, 24));
    p_mBgColorValue->setStyleSheet(QStringLiteral("background-color: rgba(230, 230, 230, 200);"));
    p_mBackgroundColor = new QRadioButton(scrollAreaWidgetContents);
    PanelLook::place(p_mBackgroundColor, "p_mBackgroundColor", QRect(20, 586, 61, 20));
    p_mBackgroundColor->setPalette(PanelFields::labelPalette());
    p_mBackgroundImage = new QRadioButton(scrollAreaWidgetContents);
    PanelLook::place(p_mBackgroundImage, "p_mBackgroundImage", QRect(130, 586, 61, 20));
    p_mBackgroundImage->setPalette(PanelFields::labelPalette());

    panel->setWidget(scrollAreaWidgetContents);
    retranslateUi(panel);
    // This looks for slots named on_object_signal. The panel declares none of that form, so its
    // connections are the ones the constructor makes; a slot given such a name would be connected
    // here as well.
    QMetaObject::connectSlotsByName(panel);
}

// Sets texts only, so it can run again without rebuilding the form. translate returns the source
// text when it finds no translation, so the English strings are both lookup keys and fallback.
void Ui_RadarProwidget::retranslateUi(QScrollArea *panel)
{
    const char *context = "RadarProwidget";
    panel->setWindowTitle(QCoreApplication::translate(context, "ScrollArea"));
    groupBox_2->setTitle(QCoreApplication::translate(context, "Scene Director"));
    pushButton->setText(QString());
    p_mScanAreaColorValue->setText(QString());
    label->setText(QCoreApplication::translate(context, "Color"));
    p_mScanAreaColorAlphaText->setText(QCoreApplication::translate(context, "Opacity"));
    groupBox->setTitle(QCoreApplication::translate(context, "Image"));
    mHintSet->setText(QString());
    pNormalLabel->setText(QCoreApplication::translate(context, "Normal:"));
    label_2->setText(QCoreApplication::translate(context, "Hint"));
    pOverLabel->setText(QCoreApplication::translate(context, "Over:"));
    pClickLabel->setText(QCoreApplication::translate(context, "click:"));
    groupBox_3->setTitle(QString());
    p_mRadarWidthLabel->setText(QCoreApplication::translate(context, "W"));
    p_mRadarHeightLabel->setText(QCoreApplication::translate(context, "H"));
    p_mRadarNameLabel->setText(QCoreApplication::translate(context, "Name"));
    p_mRadarXLabel->setText(QCoreApplication::translate(context, "X"));
    p_mRadarYLabel->setText(QCoreApplication::translate(context, "Y"));
    p_mBgColorValue->setText(QString());
    p_mBackgroundColor->setText(QCoreApplication::translate(context, "Color"));
    p_mBackgroundImage->setText(QCoreApplication::translate(context, "Image"));
}

RadarProwidget::RadarProwidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui_RadarProwidget>())
{
    // Runs before setupUi, which already reads an icon from a resource path.
    initPropertyResources();
    ui->setupUi(this);
    PanelFields::addGeometryValidators(this, ui->p_mRadarWidthValue, ui->p_mRadarHeightValue, ui->p_mRadarXValue,
                                       ui->p_mRadarYValue);
    const QString filter = PictureFile::dialogFilter();
    for (QFilePickerCtrl *picker : {ui->pNormalFilePickerCtrl, ui->pOverFilePickerCtrl, ui->pClickFilePickerCtrl})
        picker->m_strFilter = filter;
    // The hint is only shown in this field; the hint button is the way to edit it.
    ui->pTipsTextLineEdit->setEnabled(false);

    // Each control reaches its slot once, however often radars are bound.
    connect(ui->mHintSet, &QPushButton::clicked, this, &RadarProwidget::Hintclicked);
    for (QLineEdit *field : {ui->p_mRadarWidthValue, ui->p_mRadarHeightValue, ui->p_mRadarXValue, ui->p_mRadarYValue})
        connect(field, &QLineEdit::editingFinished, this, &RadarProwidget::editingFinished);
    connect(ui->pNormalFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &RadarProwidget::normalFilePathChanged);
    connect(ui->pClickFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &RadarProwidget::clickFilePathChanged);
    connect(ui->pOverFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &RadarProwidget::overFilePathChanged);
    connect(ui->p_mBackgroundColor, &QRadioButton::toggled, this, &RadarProwidget::BgColorEnalbe);
    connect(ui->p_mBackgroundImage, &QRadioButton::toggled, this, &RadarProwidget::BgImageEnalbe);
    connect(ui->p_mBgColorValue, &QColorPickerCtrl::colorChanged, this, &RadarProwidget::bgColorChanged);
    connect(ui->p_mScanAreaColorValue, &QColorPickerCtrl::colorChanged, this, &RadarProwidget::ScanAreaColorChanged);
    connect(ui->p_mScanAreaColorAlphaValue, qOverload<int>(&QSpinBox::valueChanged), this,
            &RadarProwidget::ScanAreaAlphaChanged);
    connect(ui->pScanAreaControl, &LxRadarSyn::ScanAngleChanged, this, &RadarProwidget::ScanAreaAngleChanged);
    connect(ui->pScanAreaControl, &LxRadarSyn::ScanRadiusChanged, this, &RadarProwidget::ScanRadiusChanged);
    connect(ui->pPanoComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &RadarProwidget::currentIndexChanged);
    connect(ui->pLxPlayer, &LxPlayer::YawPitchFovChanged, this, &RadarProwidget::YawPitchFovChanged);
}

RadarProwidget::~RadarProwidget()
{
    // Closing takes the focus off a field, which would report a finished
    // edit to a panel that is half gone.
    for (QLineEdit *field : {ui->p_mRadarWidthValue, ui->p_mRadarHeightValue, ui->p_mRadarXValue, ui->p_mRadarYValue})
        field->disconnect(this);
    // The preview is cut off for the same reason: the controls are children of the panel and are
    // destroyed only after its own members, m_items and ui among them.
    ui->pLxPlayer->disconnect(this);
}

void RadarProwidget::setDocument(LxDocument *document)
{
    if (document == m_document)
        return;
    // Without this the old project would still report its removals to the panel. The handles are
    // kept because one of the connections ends at the player, not at the panel.
    for (const QMetaObject::Connection &connection : std::as_const(m_documentConnections))
        disconnect(connection);
    m_documentConnections.clear();
    // The preview shows a panorama of the project left behind, and the
    // radars bound belong to it.
    ui->pLxPlayer->clear();
    m_items.clear();
    m_document = document;
    if (!document)
        return;
    // The second connection goes straight to the player: when destroyed is sent, m_document is
    // already null and a slot here could learn nothing from it.
    m_documentConnections << connect(document, &LxDocument::panoramasAboutToBeRemoved, this,
                                     &RadarProwidget::forgetPanoramas)
                          << connect(document, &QObject::destroyed, ui->pLxPlayer, &LxPlayer::clear);
}

void RadarProwidget::forgetPanoramas(const QList<LxPanoInfo *> &panos)
{
    ui->pLxPlayer->forget(panos);
}

void RadarProwidget::forgetRadar(RadarItem *radar)
{
    // If the first radar goes, boundRadar gives the next one in the list, or null when none is
    // left.
    m_items.removeAll(radar);
}

void RadarProwidget::showPanoramas()
{
    // clear sets the current index to -1, and adding rows to an empty list sets it to 0.
    // Unblocked, that 0 would reach currentIndexChanged and link the bound radar to the first
    // panorama.
    const QSignalBlocker blocker(ui->pPanoComboBox);
    ui->pPanoComboBox->clear();
    // An entry's index is used as the panorama's row, both in linkScene and in panoAt, so the
    // names must stay in the project's order.
    if (m_document)
        ui->pPanoComboBox->addItems(m_document->panoModel.panoNames());
}

// The order matters: the old binding goes first, then the panorama list is rebuilt, so that the
// radar's link can be selected in it near the end. Items that are not radars are skipped.
void RadarProwidget::setItems(QList<QGraphicsItem *> items)
{
    m_items.clear();
    if (m_document) {
        // The stage's viewer keeps the current panorama's image for the
        // preview, which shows the same records.
        if (m_document->currentPano)
            m_document->currentPano->imageLock = 1;
        showPanoramas();
    }
    for (QGraphicsItem *item : std::as_const(items)) {
        auto *radar = dynamic_cast<RadarItem *>(item);
        if (!radar)
            continue;
        m_items.append(radar);
        if (m_document) {
            if (LxPanoInfo *pano = m_document->panoModel.panoAt(radar->linkScene))
                ui->pLxPlayer->setPanoInfo(pano);
        }
    }
    RadarItem *radar = boundRadar();
    if (!radar)
        return;
    radar->panel = this;

    // The blockers last until the function returns. Without them values set below would come back
    // through the slots as if the user had entered them: setting the opacity would run
    // ScanAreaAlphaChanged, and selecting the panorama would hand it to the preview again.
    const QSignalBlocker blockNormal(ui->pNormalFilePickerCtrl);
    const QSignalBlocker blockOver(ui->pOverFilePickerCtrl);
    const QSignalBlocker blockClick(ui->pClickFilePickerCtrl);
    const QSignalBlocker blockColourChoice(ui->p_mBackgroundColor);
    const QSignalBlocker blockImageChoice(ui->p_mBackgroundImage);
    const QSignalBlocker blockBgColour(ui->p_mBgColorValue);
    const QSignalBlocker blockScanColour(ui->p_mScanAreaColorValue);
    const QSignalBlocker blockAlpha(ui->p_mScanAreaColorAlphaValue);
    const QSignalBlocker blockPanoramas(ui->pPanoComboBox);
    ui->p_mRadarNameValue->setText(radar->name);
    PanelFields::showGeometry(*radar, ui->p_mRadarWidthValue, ui->p_mRadarHeightValue, ui->p_mRadarXValue,
                              ui->p_mRadarYValue);
    ui->pNormalFilePickerCtrl->setFilePath(radar->normalImage);
    ui->pOverFilePickerCtrl->setFilePath(radar->overImage);
    ui->pClickFilePickerCtrl->setFilePath(radar->pressImage);
    // Two buttons of one parent are exclusive; a radar may have both flags
    // set or neither, as read from its file.
    ui->p_mBackgroundColor->setAutoExclusive(false);
    ui->p_mBackgroundImage->setAutoExclusive(false);
    // While exclusive, a checked button also refuses to be unchecked, so after a radar with colour
    // chosen, one with neither flag would still show colour.
    ui->p_mBackgroundColor->setChecked(radar->bgColorCheck);
    ui->p_mBackgroundImage->setChecked(radar->bgImageCheck);
    ui->p_mBackgroundColor->setAutoExclusive(true);
    ui->p_mBackgroundImage->setAutoExclusive(true);
    ui->p_mBgColorValue->setColor(radar->bgColor);
    ui->p_mScanAreaColorValue->setColor(radar->scanAreaColor);
    ui->p_mScanAreaColorAlphaValue->setValue(radar->scanAreaAlpha);

    LxRadarSyn *editor = ui->pScanAreaControl;
    editor->scanColor = radar->scanAreaColor;
    editor->alpha = radar->scanAreaAlpha;
    // The reverse of the step in ScanAreaAngleChanged: the sector the radar keeps becomes the one
    // shown.
    const FlatPoints::Sector sector = sectorPoints(radar).shown(FlatPoints::Sector{radar->startAngle, radar->spanAngle});
    editor->startAngle = sector.start;
    editor->spanAngle = sector.span;
    editor->picture = radar->shownPicture();
    editor->radius = radar->radius;
    editor->update();

    // A link may be -1 or point past the list. With three panoramas 0, 1 and 2 select an entry,
    // while -1 and 3 select none; linkScene itself stays as it is, because the combo box is
    // blocked.
    const bool linked = radar->linkScene >= 0 && radar->linkScene < ui->pPanoComboBox->count();
    ui->pPanoComboBox->setCurrentIndex(linked ? radar->linkScene : -1);
    pushMarkerImages(radar);
    enableBackgroundControls(radar->bgColorCheck);
    ui->pTipsTextLineEdit->setText(radar->hint.text);
    ui->pTipsTextLineEdit->setEnabled(false);
}

// With colour the three pickers are disabled and the swatch is enabled, without it the reverse; a
// radar with neither flag set therefore gets the pickers. The radar's flags are left to the
// callers.
void RadarProwidget::enableBackgroundControls(bool colour)
{
    for (QWidget *picker : std::initializer_list<QWidget *>{ui->pNormalFilePickerCtrl, ui->pOverFilePickerCtrl,
                                                            ui->pClickFilePickerCtrl})
        picker->setEnabled(!colour);
    ui->p_mBgColorValue->setEnabled(colour);
}

void RadarProwidget::currentIndexChanged(int index)
{
    // An index of -1 means that no entry is selected; it is ignored, so losing the selection does
    // not unlink the radar.
    if (!m_document || index < 0)
        return;
    if (LxPanoInfo *pano = m_document->panoModel.panoAt(index))
        ui->pLxPlayer->setPanoInfo(pano);
    if (RadarItem *radar = boundRadar())
        radar->linkScene = ui->pPanoComboBox->currentIndex();
}

// Turns the editor's sector by the change in the preview's yaw and sets its width from the field
// of view. Angles are in sixteenths of a degree, as QPainter takes them, so a full circle is 16 *
// 360 = 5760. With viewYaw 180 and a yaw of 10, view is 190 and delta 160; a start of 5700 becomes
// 5860 and wraps to 100. A fov of 90 gives a span of 1440.
void RadarProwidget::YawPitchFovChanged(LxPanoInfo *, int yaw, int, int fov)
{
    int delta = 0;
    if (RadarItem *radar = boundRadar()) {
        const int view = yaw + 180;
        // Only the difference from the last view turns the sector, so the offset between sector
        // and view survives. viewYaw is stored at once, so the same view reported again gives a
        // delta of 0.
        if (view != radar->viewYaw) {
            delta = 16 * (view - radar->viewYaw);
            radar->viewYaw = view;
        }
    }
    LxRadarSyn *editor = ui->pScanAreaControl;
    int start = editor->startAngle + delta;
    // One correction is enough while yaw stays within -180 to 180: view is then 0 to 360, and two
    // such views differ by at most one full circle. A start of exactly 5760 is left alone; it is
    // the same direction as 0.
    if (start < 0)
        start += 5760;
    else if (start > 5760)
        start -= 5760;
    editor->startAngle = start;
    editor->spanAngle = 16 * fov;
    editor->update();
}

void RadarProwidget::ScanAreaAngleChanged(int startAngle, int spanAngle)
{
    if (RadarItem *radar = boundRadar()) {
        const FlatPoints::Sector kept = sectorPoints(radar).stored(FlatPoints::Sector{startAngle, spanAngle});
        radar->startAngle = kept.start;
        radar->spanAngle = kept.span;
    }
}

FlatPoints RadarProwidget::sectorPoints(const RadarItem *radar) const
{
    if (!m_document || !radar)
        return FlatPoints();
    // The plan is found by searching the items of each map on every call, so no link from radar to
    // plan has to be kept up to date. A radar on no plan gets a default FlatPoints.
    for (const LxPanoInfo *map : std::as_const(m_document->mapModel.records)) {
        // The cast is there because items holds non-const pointers; the radar is only compared.
        if (map && map->items.contains(const_cast<RadarItem *>(radar)))
            return map->flatPoints();
    }
    return FlatPoints();
}

void RadarProwidget::ScanRadiusChanged(int radius)
{
    if (RadarItem *radar = boundRadar())
        radar->radius = radius;
}

void RadarProwidget::ScanAreaColorChanged()
{
    RadarItem *radar = boundRadar();
    if (!radar)
        return;
    radar->setScanAreaColor(ui->p_mScanAreaColorValue->color());
    // The editor takes the colour from the radar instead of from the swatch, so it draws what
    // setScanAreaColor kept. ScanAreaAlphaChanged does the same with the opacity.
    ui->pScanAreaControl->scanColor = radar->scanAreaColor;
    ui->pScanAreaControl->update();
}

void RadarProwidget::ScanAreaAlphaChanged()
{
    RadarItem *radar = boundRadar();
    if (!radar)
        return;
    radar->setScanAreaOpacity(ui->p_mScanAreaColorAlphaValue->value());
    ui->pScanAreaControl->alpha = radar->scanAreaAlpha;
    ui->pScanAreaControl->update();
}

void RadarProwidget::bgColorChanged()
{
    if (RadarItem *radar = boundRadar())
        radar->bgColor = ui->p_mBgColorValue->color();
}

// Runs whether the colour button is checked or unchecked. When a click moves the choice, Qt
// reports the button it unchecks first and the newly checked one after it. Choosing the picture
// thus runs this slot and then BgImageEnalbe, and the last call decides which controls end up
// enabled.
void RadarProwidget::BgColorEnalbe()
{
    RadarItem *radar = boundRadar();
    if (!radar)
        return;
    radar->bgColorCheck = ui->p_mBackgroundColor->isChecked();
    radar->bgImageCheck = ui->p_mBackgroundImage->isChecked();
    enableBackgroundControls(true);
}

void RadarProwidget::BgImageEnalbe()
{
    RadarItem *radar = boundRadar();
    if (!radar)
        return;
    radar->bgColorCheck = ui->p_mBackgroundColor->isChecked();
    radar->bgImageCheck = ui->p_mBackgroundImage->isChecked();
    enableBackgroundControls(false);
}

void RadarProwidget::editingFinished()
{
    RadarItem *radar = boundRadar();
    if (!radar)
        return;
    // Whichever of the four fields reports, all four are applied together.
    PanelFields::applyGeometry(*radar, ui->p_mRadarWidthValue, ui->p_mRadarHeightValue, ui->p_mRadarXValue,
                               ui->p_mRadarYValue);
    // A field its validator refused shows the radar's value again.
    PanelFields::showGeometry(*radar, ui->p_mRadarWidthValue, ui->p_mRadarHeightValue, ui->p_mRadarXValue,
                              ui->p_mRadarYValue);
}

// The member pointer says which of the item's picture paths is replaced, so the over and click
// slots share one body. radar->*field is passed by reference and changes only when a picture was
// taken; only then are the marker's pictures sent.
void RadarProwidget::storePicked(QFilePickerCtrl *picker, QString StatePictureItem::*field)
{
    RadarItem *radar = boundRadar();
    if (radar && PanelForm::takePickedPicture(*radar, radar->*field, picker, m_document, this))
        pushMarkerImages(radar);
}

void RadarProwidget::clickFilePathChanged()
{
    storePicked(ui->pClickFilePickerCtrl, &RadarItem::pressImage);
}

void RadarProwidget::overFilePathChanged()
{
    storePicked(ui->pOverFilePickerCtrl, &RadarItem::overImage);
}

void RadarProwidget::normalFilePathChanged()
{
    RadarItem *radar = boundRadar();
    // On a map the radar takes the picture's size around its centre; a
    // marker on the web map keeps its size.
    if (!radar
        || !PanelForm::takePickedNormalPicture(*radar, ui->pNormalFilePickerCtrl, m_document, this,
                                               m_document && m_document->editState != LxDocument::WebMap))
        return;
    radar->update();
    pushMarkerImages(radar);
    // The editor has a picture field of its own, which must be set again for the new picture to
    // appear there.
    ui->pScanAreaControl->picture = radar->shownPicture();
    ui->pScanAreaControl->update();
}

void RadarProwidget::pushMarkerImages(RadarItem *radar)
{
    // A radar in no scene gives null, which qobject_cast passes on, so nothing is sent then, nor
    // from a scene that is not an LxScene.
    if (auto *stage = qobject_cast<LxScene *>(radar->scene()))
        stage->pushMarkerPictures(radar);
}

void RadarProwidget::Hintclicked()
{
    editBoundHint(this, m_items, m_document.data(), &RadarItem::hint, ui->pTipsTextLineEdit);
}
