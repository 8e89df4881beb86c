#include "widgets/hotspotprowidget.h"

#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "properties/hint.h"
#include "properties/lxactwidget.h"
#include "properties/panelform.h"
#include "properties/propertyresources.h"
#include "properties/qfilepickerctrl.h"
#include "stage/lxscene.h"
#include "widgets/gmap2.h"
#include "widgets/hotspotitem.h"

#include <QDir>
#include <QFileInfo>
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

    pWidthLineEdit->setValidator(new QIntValidator(10, 500, this));
    pHeightLineEdit->setValidator(new QIntValidator(10, 500, this));
    pXLineEdit->setValidator(new QIntValidator(0, 1000, this));
    pYLineEdit->setValidator(new QIntValidator(0, 1000, this));
    pNormalFilePickerCtrl->m_strFilter = UserPreferences::instance()->ImageFilter;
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
    for (HotspotItem *hotspot : std::as_const(m_items)) {
        if (hotspot->panel == this)
            hotspot->panel = nullptr;
    }
}

void HotspotProWidget::buildForm()
{
    using PanelForm::label;
    using PanelForm::place;
    setObjectName(QStringLiteral("HotspotProWidget"));
    setWindowTitle(tr("Form"));
    resize(263, 470);
    setMinimumWidth(263);
    setStyleSheet(QStringLiteral("background-color: rgba(110, 110, 110, 255);"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setGeometry(0, 0, 261, 468);
    QPalette palette = central->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(118, 116, 108));
    central->setPalette(palette);

    auto *geometry = place<QGroupBox>(central, "groupBox_2", {10, 5, 241, 101});
    label(geometry, "pNameLabel", {10, 10, 31, 20}, tr("Name:"));
    pNameLineEdit = place<QLineEdit>(geometry, "pNameLineEdit", {40, 10, 111, 20});
    label(geometry, "pWidthLabel", {10, 40, 20, 20}, tr("W:"));
    pWidthLineEdit = place<QLineEdit>(geometry, "pWidthLineEdit", {40, 41, 40, 20});
    label(geometry, "pXLabel", {90, 40, 16, 20}, tr("X"))->setAlignment(Qt::AlignCenter);
    pXLineEdit = place<QLineEdit>(geometry, "pXLineEdit", {110, 41, 40, 20});
    label(geometry, "pHeightLabel", {10, 70, 20, 20}, tr("H:"));
    pHeightLineEdit = place<QLineEdit>(geometry, "pHeightLineEdit", {40, 70, 40, 20});
    label(geometry, "pYLabel", {90, 70, 16, 20}, tr("Y"))->setAlignment(Qt::AlignCenter);
    pYLineEdit = place<QLineEdit>(geometry, "pYLineEdit", {110, 70, 40, 20});

    auto *images = place<QGroupBox>(central, "groupBox", {10, 110, 241, 141});
    images->setTitle(tr("Image"));
    label(images, "pNormalLabel", {10, 20, 42, 20}, tr("Normal:"));
    pNormalFilePickerCtrl = place<QFilePickerCtrl>(images, "pNormalFilePickerCtrl", {58, 20, 171, 24});
    label(images, "pOverLabel", {10, 50, 30, 20}, tr("Over:"));
    pOverFilePickerCtrl = place<QFilePickerCtrl>(images, "pOverFilePickerCtrl", {58, 50, 171, 24});
    label(images, "pClickLabel", {10, 80, 36, 20}, tr("Click"));
    pClickFilePickerCtrl = place<QFilePickerCtrl>(images, "pClickFilePickerCtrl", {58, 80, 171, 24});
    label(images, "label_2", {10, 110, 31, 20}, tr("Hint"));
    pTipsTextLineEdit = place<QLineEdit>(images, "pTipsTextLineEdit", {63, 110, 131, 24});
    mHintSet = place<QPushButton>(images, "mHintSet", {200, 110, 24, 24});

    pLxActWidget = place<LxActWidget>(central, "pLxActWidget", {10, 260, 241, 172});

    for (QWidget *field : std::initializer_list<QWidget *>{
             pNameLineEdit, pWidthLineEdit, pHeightLineEdit, pXLineEdit, pYLineEdit, pNormalFilePickerCtrl,
             pOverFilePickerCtrl, pClickFilePickerCtrl, pTipsTextLineEdit})
        field->setStyleSheet(QLatin1String(PanelForm::fieldStyle));
    setWidget(central);
}

void HotspotProWidget::setDocument(LxDocument *document)
{
    m_document = document;
    pLxActWidget->setDocument(document);
}

void HotspotProWidget::setItems(QList<QGraphicsItem *> items)
{
    QList<HotspotItem *> found;
    for (QGraphicsItem *item : std::as_const(items)) {
        if (auto *hotspot = dynamic_cast<HotspotItem *>(item))
            found.append(hotspot);
    }
    if (found.isEmpty())
        return;
    for (HotspotItem *hotspot : std::as_const(m_items)) {
        if (hotspot->panel == this && !found.contains(hotspot))
            hotspot->panel = nullptr;
    }
    m_items = found;
    HotspotItem *hotspot = m_items.first();
    hotspot->panel = this;
    pLxActWidget->setModel(&hotspot->actionModel);

    const QSignalBlocker blockNormal(pNormalFilePickerCtrl);
    const QSignalBlocker blockOver(pOverFilePickerCtrl);
    const QSignalBlocker blockClick(pClickFilePickerCtrl);
    pNameLineEdit->setText(hotspot->name);
    pWidthLineEdit->setText(PanelForm::numberText(hotspot->rect().width()));
    pHeightLineEdit->setText(PanelForm::numberText(hotspot->rect().height()));
    pXLineEdit->setText(PanelForm::numberText(hotspot->pos().x()));
    pYLineEdit->setText(PanelForm::numberText(hotspot->pos().y()));
    pNormalFilePickerCtrl->setFilePath(hotspot->normalImage);
    pOverFilePickerCtrl->setFilePath(hotspot->overImage);
    pClickFilePickerCtrl->setFilePath(hotspot->pressImage);
    pTipsTextLineEdit->setText(hotspot->hint.text);
    updateWebMapMarker(hotspot);
}

void HotspotProWidget::forgetHotspot(HotspotItem *hotspot)
{
    m_items.removeAll(hotspot);
    if (m_items.isEmpty())
        pLxActWidget->setModel(nullptr);
}

void HotspotProWidget::editingFinished()
{
    HotspotItem *hotspot = boundHotspot();
    if (!hotspot)
        return;
    const int w = pWidthLineEdit->text().toInt();
    const int h = pHeightLineEdit->text().toInt();
    hotspot->setRect(QRectF(hotspot->rect().topLeft(), QSizeF(w, h)));
    const float x = pXLineEdit->text().toFloat();
    const float y = pYLineEdit->text().toFloat();
    if (x == 0 && y == 0)
        return;
    if (qAbs(x - hotspot->pos().x()) <= 1e-12 && qAbs(y - hotspot->pos().y()) <= 1e-12)
        return;
    hotspot->setCenter(QPointF(x + 0.5 * w, y + 0.5 * h));
}

QString HotspotProWidget::importPicked(QFilePickerCtrl *picker, const QString &oldPath)
{
    HotspotItem *hotspot = boundHotspot();
    const QString folder = m_document ? m_document->projectFolder() : hotspot->projectFolder;
    return PanelForm::importPickedPicture(picker, folder, oldPath, this);
}

void HotspotProWidget::normalFilePathChanged()
{
    HotspotItem *hotspot = boundHotspot();
    if (!hotspot)
        return;
    const QString path = importPicked(pNormalFilePickerCtrl, hotspot->normalImage);
    if (path.isEmpty())
        return;
    if (m_document)
        hotspot->projectFolder = m_document->projectFolder();
    hotspot->setNormalImage(path);
    // Off the web map the hotspot takes the picture's size around its centre.
    if (m_document && !onWebMap())
        hotspot->fitToPicture();
    hotspot->update();
    updateWebMapMarker(hotspot);
}

void HotspotProWidget::storePicked(QFilePickerCtrl *picker, QString HotspotItem::*field)
{
    HotspotItem *hotspot = boundHotspot();
    if (!hotspot)
        return;
    const QString path = importPicked(picker, hotspot->*field);
    if (path.isEmpty())
        return;
    hotspot->*field = path;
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

void HotspotProWidget::Hintclicked()
{
    HotspotItem *hotspot = boundHotspot();
    if (!hotspot || !m_document)
        return;
    WidgetForms::Hint hint = hotspot->hint;
    // A hotspot deleted while the editor runs has left the panel.
    if (!editHint(hint, hintImagePath(m_document->filePath, hotspot->name), this) || boundHotspot() != hotspot)
        return;
    hotspot->hint = hint;
    pTipsTextLineEdit->setText(hint.text);
}

bool HotspotProWidget::onWebMap() const
{
    return m_document && m_document->editState == LxDocument::WebMap;
}

void HotspotProWidget::updateWebMapMarker(HotspotItem *hotspot)
{
    auto *stage = hotspot ? qobject_cast<LxScene *>(hotspot->scene()) : nullptr;
    GMap2 *map = stage ? stage->webMapWidget() : nullptr;
    if (!onWebMap() || !map)
        return;
    const QSize size = hotspot->pictureSize();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // The map takes absolute paths with forward slashes, as plain values.
    const QDir folder = QFileInfo(m_document->filePath).absoluteDir();
    const auto absolute = [&folder](QString path) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir::cleanPath(folder.absoluteFilePath(path));
    };
    map->setImagesById(hotspot->markerId, absolute(hotspot->normalImage), absolute(hotspot->overImage),
                                 absolute(hotspot->pressImage), size.width(), size.height());
}
