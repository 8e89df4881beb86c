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

namespace {

const char *const typeNames[] = {QT_TRANSLATE_NOOP("LxPanoProWidget", "Spherical"),
                                 QT_TRANSLATE_NOOP("LxPanoProWidget", "Cylindrical"),
                                 QT_TRANSLATE_NOOP("LxPanoProWidget", "Cubic"),
                                 QT_TRANSLATE_NOOP("LxPanoProWidget", "Flat")};
const char *const typeIcons[] = {":/ToolBar/spherical.png", ":/ToolBar/cylindrical.png", ":/ToolBar/cubic.png",
                                 ":/ToolBar/stillimage.png"};

// Stored view values are shown as whole degrees, truncated toward zero.
int shown(float value)
{
    return int(value);
}

LxPanoInfo::ViewParts partHolding(float LxPanoInfo::*field)
{
    if (field == &LxPanoInfo::yaw || field == &LxPanoInfo::minYaw || field == &LxPanoInfo::maxYaw)
        return LxPanoInfo::PanPart;
    if (field == &LxPanoInfo::pitch || field == &LxPanoInfo::minPitch || field == &LxPanoInfo::maxPitch)
        return LxPanoInfo::TiltPart;
    return LxPanoInfo::FieldPart;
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

void LxPanoProWidget::setPano(LxPanoInfo *pano)
{
    m_pano = pano;
    m_panoAlive = pano ? &pano->undoStack : nullptr;
    const QList<QWidget *> controls = editingControls();
    for (QWidget *control : controls)
        control->disconnect(this);
    if (!pano)
        return;

    pNameLineEdit->setText(pano->name);
    pWidthLineEdit->setText(QString::number(pano->width));
    pHeightLineEdit->setText(QString::number(pano->height));
    pTypeComboBox->setCurrentIndex(pano->type);

    const struct
    {
        SliderCtrl *initial, *minimum, *maximum;
        int low, high;
        float initialValue, minimumValue, maximumValue;
    } groups[] = {
        {pYawSliderCtrl, pYawMinSliderCtrl, pYawMaxSliderCtrl, -180, 180, pano->yaw, pano->minYaw, pano->maxYaw},
        {pPitchSliderCtrl, pPitchMinSliderCtrl, pPitchMaxSliderCtrl, -90, 90, pano->pitch, pano->minPitch,
         pano->maxPitch},
        {pFovSliderCtrl, pFovMinSliderCtrl, pFovMaxSliderCtrl, 10, 120, pano->fov, pano->minFov, pano->maxFov},
    };
    for (const auto &group : groups) {
        for (SliderCtrl *control : {group.initial, group.minimum, group.maximum})
            control->setRange(group.low, group.high);
        group.initial->setValue(shown(group.initialValue));
        group.minimum->setValue(shown(group.minimumValue));
        group.maximum->setValue(shown(group.maximumValue));
    }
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
}

// Every value a control reports is kept, so that the panorama holds what
// the panel shows.
void LxPanoProWidget::applyView(float LxPanoInfo::*field, int value)
{
    LxPanoInfo *edited = pano();
    if (!edited || edited->*field == float(value))
        return;
    edited->*field = float(value);
    // A value the author sets is no longer one the picture is to give.
    edited->keepViewParts(partHolding(field));
    if (m_document)
        m_document->curPanoProChanged();
}

void LxPanoProWidget::yawChanged(int nValue)
{
    applyView(&LxPanoInfo::yaw, nValue);
}

void LxPanoProWidget::yawMinChanged(int nValue)
{
    applyView(&LxPanoInfo::minYaw, nValue);
}

void LxPanoProWidget::yawMaxChanged(int nValue)
{
    applyView(&LxPanoInfo::maxYaw, nValue);
}

void LxPanoProWidget::pitchChanged(int nValue)
{
    applyView(&LxPanoInfo::pitch, nValue);
}

void LxPanoProWidget::pitchMinChanged(int nValue)
{
    applyView(&LxPanoInfo::minPitch, nValue);
}

void LxPanoProWidget::pitchMaxChanged(int nValue)
{
    applyView(&LxPanoInfo::maxPitch, nValue);
}

void LxPanoProWidget::fovChanged(int nValue)
{
    applyView(&LxPanoInfo::fov, nValue);
}

void LxPanoProWidget::fovMinChanged(int nValue)
{
    applyView(&LxPanoInfo::minFov, nValue);
}

void LxPanoProWidget::fovMaxChanged(int nValue)
{
    applyView(&LxPanoInfo::maxFov, nValue);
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
}

void LxPanoProWidget::BkSoundLoop()
{
    if (LxPanoInfo *edited = pano())
        edited->isLoop = pLoopCheckBox->isChecked();
}
