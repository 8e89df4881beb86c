#include "browser/lxpanoprowidget.h"

#include "browser/recordpanelstyle.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "panels/qfilepickerctrl.h"
#include "panels/sliderctrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

const char *const typeNames[] = {QT_TRANSLATE_NOOP("LxPanoProWidget", "Spherical"),
                                 QT_TRANSLATE_NOOP("LxPanoProWidget", "Cylindrical"),
                                 QT_TRANSLATE_NOOP("LxPanoProWidget", "Cubic"),
                                 QT_TRANSLATE_NOOP("LxPanoProWidget", "Flat")};
const char *const typeIcons[] = {":/ToolBar/spherical.png", ":/ToolBar/cylindrical.png", ":/ToolBar/cubic.png",
                                 ":/ToolBar/stillimage.png"};

using ViewValue = float FlatPoints::View::*;

// The values of the nine view controls, a group at a time (yaw, pitch,
// field), each as its initial value, minimum and maximum.
const ViewValue viewValues[] = {&FlatPoints::View::yaw,   &FlatPoints::View::minYaw,   &FlatPoints::View::maxYaw,
                                &FlatPoints::View::pitch, &FlatPoints::View::minPitch, &FlatPoints::View::maxPitch,
                                &FlatPoints::View::fov,   &FlatPoints::View::minFov,   &FlatPoints::View::maxFov};
constexpr int viewValueCount = int(std::size(viewValues));

LxPanoInfo::ViewPart partOf(int viewValue)
{
    const LxPanoInfo::ViewPart parts[] = {LxPanoInfo::PanPart, LxPanoInfo::TiltPart, LxPanoInfo::FieldPart};
    return parts[viewValue / 3];
}

// A flat picture of a size not known yet (its picture still to come, or not
// to be had) takes any place a project may give it.
constexpr int unknownExtent = 10000000;

// Where a panorama's view lies on its picture as it shows: a flat one's
// view is a place on the picture, kept as the file lies; the others' views
// are directions.
FlatPoints framePoints(const LxPanoInfo &pano)
{
    return pano.type == 3 ? pano.flatPoints() : FlatPoints();
}

// The view as the panel shows and takes it.
FlatPoints::View shownView(const LxPanoInfo &pano)
{
    const FlatPoints points = framePoints(pano);
    FlatPoints::View view = points.shown(pano.view());
    // Turned into the picture's frame, a whole pixel may come back a hair
    // below itself: it is shown as the pixel it is.
    if (!points.keepsPoints()) {
        for (ViewValue value : viewValues)
            view.*value = float(std::round(double(view.*value) * 1000) / 1000);
    }
    return view;
}

// Stored view values are shown as whole numbers, truncated toward zero.
int shown(float value)
{
    return int(value);
}

// The range of a group's controls: degrees for the turning projections; on
// a flat picture, its pixels as it shows, the field up to twice its longer
// side, which shows it whole in a view of any usual shape. A flat view
// stored beyond (a picture drawn again smaller) stays within reach.
std::pair<int, int> viewRange(const LxPanoInfo &pano, const FlatPoints::View &view, int group)
{
    if (pano.type != 3) {
        const std::pair<int, int> degrees[] = {{-180, 180}, {-90, 90}, {10, 120}};
        return degrees[group];
    }
    const int across = pano.width > 0 ? pano.width : unknownExtent;
    const int down = pano.height > 0 ? pano.height : unknownExtent;
    std::pair<int, int> range[] = {{0, across}, {0, down}, {1, 2 * std::max(across, down)}};
    std::pair<int, int> &taken = range[group];
    for (int i = group * 3; i < group * 3 + 3; ++i) {
        taken.first = std::min(taken.first, shown(view.*viewValues[i]));
        taken.second = std::max(taken.second, shown(view.*viewValues[i]));
    }
    return taken;
}

} // namespace

LxPanoProWidget::LxPanoProWidget(QWidget *parent)
    : QScrollArea(parent)
{
    setupUi();
    pNameLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*?\"<>|]+$")), this));
    pTimeLineEdit->setValidator(new QIntValidator(10, 999, this));
    pSoundFilePickerCtrl->m_strFilter = UserPreferences::instance()->SoundFilter;
    pWidthLineEdit->setEnabled(false);
    pHeightLineEdit->setEnabled(false);
    // Shown only: nothing typed or chosen here would go anywhere.
    pNameLineEdit->setReadOnly(true);
    pTimeLineEdit->setReadOnly(true);
    pTypeComboBox->setEnabled(false);
}

LxPanoProWidget::~LxPanoProWidget() = default;

void LxPanoProWidget::setupUi()
{
    setObjectName(QStringLiteral("LxPanoProWidget"));
    resize(263, 450);
    setMinimumWidth(251);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    centralWidget = new QWidget;
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setMinimumSize(271, 437);
    RecordPanelStyle::apply(this, "rgba(110, 110, 110, 255)");

    auto caption = [this](QWidget *parent, const char *name, const char *text, const QRect &geometry) {
        auto *label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(geometry);
        m_captions.append({label, text});
        return label;
    };
    auto lineEdit = [](QWidget *parent, const char *name, const QRect &geometry) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(geometry);
        return edit;
    };

    auto *groupBox = new QGroupBox(centralWidget);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(10, 5, 241, 131);
    caption(groupBox, "pNameLabel", QT_TR_NOOP("Name:"), QRect(10, 15, 41, 20));
    pNameLineEdit = lineEdit(groupBox, "pNameLineEdit", QRect(60, 15, 171, 20));
    caption(groupBox, "pWidthLabel", QT_TR_NOOP("Width:"), QRect(10, 45, 41, 20));
    pWidthLineEdit = lineEdit(groupBox, "pWidthLineEdit", QRect(60, 45, 51, 20));
    caption(groupBox, "pHeightLabel", QT_TR_NOOP("Height"), QRect(125, 45, 41, 20));
    pHeightLineEdit = lineEdit(groupBox, "pHeightLineEdit", QRect(170, 45, 51, 20));
    caption(groupBox, "pTypeLabel", QT_TR_NOOP("Type:"), QRect(10, 75, 41, 20));
    pTypeComboBox = new QComboBox(groupBox);
    pTypeComboBox->setObjectName(QStringLiteral("pTypeComboBox"));
    pTypeComboBox->setGeometry(60, 75, 121, 20);
    for (int type = 0; type < 4; ++type)
        pTypeComboBox->addItem(QIcon(QLatin1String(typeIcons[type])), QString());
    caption(groupBox, "pTimeLabel", QT_TR_NOOP("Time:"), QRect(10, 105, 41, 20));
    pTimeLineEdit = lineEdit(groupBox, "pTimeLineEdit", QRect(60, 105, 51, 20));
    caption(groupBox, "pTimeUnitLabel", QT_TR_NOOP("s"), QRect(115, 105, 16, 20));

    caption(centralWidget, "pSoundLabel", QT_TR_NOOP("Sound:"), QRect(10, 150, 41, 24));
    pSoundFilePickerCtrl = new QFilePickerCtrl(centralWidget);
    pSoundFilePickerCtrl->setObjectName(QStringLiteral("pSoundFilePickerCtrl"));
    pSoundFilePickerCtrl->setGeometry(55, 150, 131, 24);
    pLoopCheckBox = new QCheckBox(centralWidget);
    pLoopCheckBox->setObjectName(QStringLiteral("pLoopCheckBox"));
    pLoopCheckBox->setGeometry(192, 150, 60, 24);
    QFont loopFont = pLoopCheckBox->font();
    loopFont.setPointSize(10);
    pLoopCheckBox->setFont(loopFont);
    m_captions.append({pLoopCheckBox, QT_TR_NOOP("Loop")});

    // One group a quantity: the initial value beside a grid of its limits.
    struct ViewGroup
    {
        const char *box, *title, *layout, *grid;
        const char *initial, *initialLabel, *minimum, *minimumLabel, *maximum, *maximumLabel;
        SliderCtrl **controls[3];
        int y;
    };
    const ViewGroup groups[] = {
        {"pYawGroupBox", QT_TR_NOOP("Yaw"), "horizontalLayout_4", "pYawGridLayout", "pYawSliderCtrl", "pYawLabel",
         "pYawMinSliderCtrl", "pYawMinLabel", "pYawMaxSliderCtrl", "pYawMaxLabel",
         {&pYawSliderCtrl, &pYawMinSliderCtrl, &pYawMaxSliderCtrl}, 180},
        {"pPitchGroupBox", QT_TR_NOOP("Pitch"), "horizontalLayout_5", "pPitchGridLayout", "pPitchSliderCtrl",
         "pPitchLabel", "pPitchMinSliderCtrl", "pPitchMinLabel", "pPitchMaxSliderCtrl", "pPitchMaxLabel",
         {&pPitchSliderCtrl, &pPitchMinSliderCtrl, &pPitchMaxSliderCtrl}, 270},
        {"pFovGroupBox", QT_TR_NOOP("Fov"), "horizontalLayout_6", "pFovGridLayout", "pFovSliderCtrl", "pFovLabel",
         "pFovMinSliderCtrl", "pFovMinLabel", "pFovMaxSliderCtrl", "pFovMaxLabel",
         {&pFovSliderCtrl, &pFovMinSliderCtrl, &pFovMaxSliderCtrl}, 360},
    };
    for (const ViewGroup &group : groups) {
        auto *box = new QGroupBox(centralWidget);
        box->setObjectName(QLatin1String(group.box));
        box->setGeometry(10, group.y, 241, 81);
        m_captions.append({box, group.title});
        auto *row = new QHBoxLayout(box);
        row->setObjectName(QLatin1String(group.layout));
        row->setContentsMargins(3, 3, 3, 3);
        auto slider = [box](const char *name) {
            auto *control = new SliderCtrl(box);
            control->setObjectName(QLatin1String(name));
            control->setMinimumSize(50, 28);
            return control;
        };
        row->addWidget(caption(box, group.initialLabel, QT_TR_NOOP("Initial:"), QRect()));
        *group.controls[0] = slider(group.initial);
        row->addWidget(*group.controls[0]);
        auto *grid = new QGridLayout;
        grid->setObjectName(QLatin1String(group.grid));
        grid->addWidget(caption(box, group.minimumLabel, QT_TR_NOOP("Min:"), QRect()), 0, 0);
        *group.controls[1] = slider(group.minimum);
        grid->addWidget(*group.controls[1], 0, 1);
        grid->addWidget(caption(box, group.maximumLabel, QT_TR_NOOP("Max:"), QRect()), 1, 0);
        *group.controls[2] = slider(group.maximum);
        grid->addWidget(*group.controls[2], 1, 1);
        row->addLayout(grid);
    }

    setWidget(centralWidget);
    retranslateUi();
}

void LxPanoProWidget::retranslateUi()
{
    RecordPanelStyle::showCaptions("LxPanoProWidget", m_captions);
    for (int type = 0; type < 4; ++type)
        pTypeComboBox->setItemText(type, QCoreApplication::translate("LxPanoProWidget", typeNames[type]));
}

void LxPanoProWidget::mousePressEvent(QMouseEvent *)
{
    // A press on the panel's own surface stays here and does not reach the dock.
}

void LxPanoProWidget::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

LxPanoInfo *LxPanoProWidget::pano() const
{
    return m_panoAlive ? m_pano : nullptr;
}

void LxPanoProWidget::setDocument(LxDocument *document)
{
    // A panorama of another project must not be edited under this one.
    if (document != m_document)
        setPano(nullptr);
    m_document = document;
}

QList<QWidget *> LxPanoProWidget::editingControls() const
{
    return {pYawSliderCtrl,   pYawMinSliderCtrl,   pYawMaxSliderCtrl, pPitchSliderCtrl,
            pPitchMinSliderCtrl, pPitchMaxSliderCtrl, pFovSliderCtrl,    pFovMinSliderCtrl,
            pFovMaxSliderCtrl, pLoopCheckBox,        pSoundFilePickerCtrl};
}

QList<SliderCtrl *> LxPanoProWidget::viewControls() const
{
    return {pYawSliderCtrl,   pYawMinSliderCtrl,   pYawMaxSliderCtrl,   pPitchSliderCtrl, pPitchMinSliderCtrl,
            pPitchMaxSliderCtrl, pFovSliderCtrl, pFovMinSliderCtrl, pFovMaxSliderCtrl};
}

void LxPanoProWidget::setPano(LxPanoInfo *pano)
{
    disconnect(m_following);
    m_pano = pano;
    m_panoAlive = pano ? &pano->undoStack : nullptr;
    const QList<QWidget *> controls = editingControls();
    for (QWidget *control : controls)
        control->disconnect(this);
    if (!pano)
        return;

    pNameLineEdit->setText(pano->name);
    pTypeComboBox->setCurrentIndex(pano->type);
    showSizeAndView(true);
    pSoundFilePickerCtrl->setFilePath(pano->soundPath);
    pLoopCheckBox->setChecked(pano->isLoop);

    connect(pYawSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::yawChanged);
    connect(pYawMinSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::yawMinChanged);
    connect(pYawMaxSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::yawMaxChanged);
    connect(pPitchSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::pitchChanged);
    connect(pPitchMinSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::pitchMinChanged);
    connect(pPitchMaxSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::pitchMaxChanged);
    connect(pFovSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::fovChanged);
    connect(pFovMinSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::fovMinChanged);
    connect(pFovMaxSliderCtrl, &SliderCtrl::valueChanged, this, &LxPanoProWidget::fovMaxChanged);
    connect(pLoopCheckBox, &QCheckBox::stateChanged, this, &LxPanoProWidget::BkSoundLoop);
    connect(pSoundFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &LxPanoProWidget::BkGroundPathChanged);

    pTimeLineEdit->setText(QString::number(pano->dwellTime));
    // The size, and the view and the ranges that follow from it, come with
    // the picture, which may be read on its own thread after this.
    m_following = connect(pano->changes(), &RecordChanges::changed, this, [this] { showSizeAndView(false); });
}

void LxPanoProWidget::showSizeAndView(bool whole)
{
    const LxPanoInfo *shownPano = pano();
    if (!shownPano)
        return;
    pWidthLineEdit->setText(QString::number(shownPano->width));
    pHeightLineEdit->setText(QString::number(shownPano->height));
    const FlatPoints::View view = shownView(*shownPano);
    const QList<SliderCtrl *> controls = viewControls();
    for (int i = 0; i < viewValueCount; ++i) {
        SliderCtrl *control = controls.at(i);
        const auto [low, high] = viewRange(*shownPano, view, i / 3);
        const int value = shown(view.*viewValues[i]);
        const bool sameRange = control->slider()->minimum() == low && control->slider()->maximum() == high;
        // A value that stayed as it was is left alone: the author may be
        // typing over it.
        if (!whole && sameRange && value == m_shownView[i])
            continue;
        // A stored value outside the range is shown as stored, with the
        // slider at the range's end; the record keeps it.
        const QSignalBlocker quiet(control);
        control->setRange(low, high);
        control->setValue(value);
        m_shownView[i] = value;
    }
}

// Every value a control reports is kept, so that the panorama holds what
// the panel shows. A flat panorama's view is taken as its picture shows and
// kept as the file lies.
void LxPanoProWidget::applyView(int viewValue, int value)
{
    LxPanoInfo *edited = pano();
    if (!edited)
        return;
    const ViewValue field = viewValues[viewValue];
    const FlatPoints points = framePoints(*edited);
    const FlatPoints::View kept = edited->view();
    FlatPoints::View typed = shownView(*edited);
    if (typed.*field == float(value))
        return;
    typed.*field = float(value);
    FlatPoints::View taken = points.stored(typed);
    // What the author did not touch stays as it was kept, not as its way
    // through the picture's turn gives it back.
    const FlatPoints::View untouched = points.stored(shownView(*edited));
    LxPanoInfo::ViewParts touched;
    for (int i = 0; i < viewValueCount; ++i) {
        if (taken.*viewValues[i] == untouched.*viewValues[i])
            taken.*viewValues[i] = kept.*viewValues[i];
        else
            touched |= partOf(i);
    }
    m_shownView[viewValue] = value;
    edited->setView(taken);
    // A value the author sets is no longer one the picture is to give.
    edited->keepViewParts(touched);
    if (m_document)
        m_document->curPanoProChanged();
    recordEdited(edited);
}

void LxPanoProWidget::yawChanged(int nValue)
{
    applyView(0, nValue);
}

void LxPanoProWidget::yawMinChanged(int nValue)
{
    applyView(1, nValue);
}

void LxPanoProWidget::yawMaxChanged(int nValue)
{
    applyView(2, nValue);
}

void LxPanoProWidget::pitchChanged(int nValue)
{
    applyView(3, nValue);
}

void LxPanoProWidget::pitchMinChanged(int nValue)
{
    applyView(4, nValue);
}

void LxPanoProWidget::pitchMaxChanged(int nValue)
{
    applyView(5, nValue);
}

void LxPanoProWidget::fovChanged(int nValue)
{
    applyView(6, nValue);
}

void LxPanoProWidget::fovMinChanged(int nValue)
{
    applyView(7, nValue);
}

void LxPanoProWidget::fovMaxChanged(int nValue)
{
    applyView(8, nValue);
}

void LxPanoProWidget::BkGroundPathChanged()
{
    LxPanoInfo *edited = pano();
    // Sounds go into the folder of the project the panorama belongs to.
    const QString folder = m_document ? m_document->projectFolder() : QString();
    if (!edited || folder.isEmpty())
        return;
    const QString picked = pSoundFilePickerCtrl->filePath();
    const QString source = QDir(folder).absoluteFilePath(picked);
    if (picked.isEmpty() || !QFileInfo(source).isFile())
        return;
    const ProjectFolder project(folder);
    QString error;
    const QString imported = project.importSoundFile(source, &error);
    // A failed copy keeps the sound the panorama had.
    if (imported.isEmpty()) {
        pSoundFilePickerCtrl->setFilePath(edited->soundPath);
        project.tellNotImported(this, {source}, error);
        return;
    }
    edited->soundPath = imported;
    pSoundFilePickerCtrl->setFilePath(imported);
    recordEdited(edited);
}

void LxPanoProWidget::BkSoundLoop()
{
    LxPanoInfo *edited = pano();
    if (!edited)
        return;
    edited->isLoop = pLoopCheckBox->isChecked();
    recordEdited(edited);
}

void LxPanoProWidget::recordEdited(LxPanoInfo *edited)
{
    // A choice made in a dialog is followed by no key or button of the
    // project's window: the list tells the window that the project changed.
    if (m_document)
        m_document->panoModel.recordChanged(edited);
}
