/*
 * Builds the video panel and carries values between its controls and one video item. setItems
 * binds the item, fills the form with signals blocked and, on the first binding, connects the
 * controls; from then on each slot copies its own control into items.first(), and does nothing
 * while no item is bound. Changes that show on the stage also ask the item to repaint. Picked
 * files take a longer way: they are imported into the document's project first, so setDocument has
 * to come before a file can be taken over.
 */
#include "widgets/videoprowidget.h"

#include "document/uiservices.h"
#include "document/lxdocument.h"
#include "document/picturefile.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "panels/lxactwidget.h"
#include "panels/panelform.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/qfilepickerctrl.h"
#include "panels/squaredctrl.h"
#include "widgets/panelfields.h"
#include "widgets/videoitem.h"
#include "widgets/videoprowidgetform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace PanelFields;

namespace {

// The swatch belongs to its parent, which deletes it; the caller keeps a plain pointer. The same
// holds for the two helpers below.
QColorPickerCtrl *addSwatch(QWidget *parent, const QString &objectName, const QRect &geometry)
{
    auto *swatch = new QColorPickerCtrl(parent);
    swatch->setObjectName(objectName);
    swatch->setGeometry(geometry);
    swatch->setStyleSheet(swatchStyle);
    swatch->setIconSize(QSize(20, 20));
    return swatch;
}

QCheckBox *addCheckBox(QWidget *parent, const QString &objectName, const QRect &geometry)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(objectName);
    box->setGeometry(geometry);
    box->setPalette(labelPalette());
    return box;
}

QFilePickerCtrl *addPicker(QWidget *parent, const QString &objectName, const QRect &geometry)
{
    auto *picker = new QFilePickerCtrl(parent);
    picker->setObjectName(objectName);
    picker->setGeometry(geometry);
    picker->setStyleSheet(fieldStyle);
    return picker;
}

} // namespace

// Places each control at fixed coordinates inside its parent, without layouts. Qt's default tab
// order follows the order of creation, so moving a line here can also change how the Tab key walks
// through the fields.
void Ui_VideoProWidget::setupUi(QScrollArea *panel)
{
    // A name given to the panel beforehand is kept.
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("VideoProWidget"));
    panel->resize(263, 604);
    panel->setMinimumSize(226, 0);
    panel->setStyleSheet(QStringLiteral("background-color: rgba(110, 110, 110 , 255);"));
    panel->setWidgetResizable(true);

    // Made without a parent; setWidget below hands it to the panel, which then owns it and all the
    // controls in it.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 261, 602);
    pLxActWidget = new LxActWidget(scrollAreaWidgetContents);
    pLxActWidget->setObjectName(QStringLiteral("pLxActWidget"));
    pLxActWidget->setGeometry(10, 350, 241, 231);
    groupBox = new QGroupBox(scrollAreaWidgetContents);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(10, 5, 241, 331);

    pBackgroundColor = addSwatch(groupBox, QStringLiteral("pBackgroundColor"), QRect(140, 110, 24, 24));
    pXLabel = addLabel(groupBox, QStringLiteral("pXLabel"), QRect(80, 50, 16, 20), true);
    pNormalLabel = addLabel(groupBox, QStringLiteral("pNormalLabel"), QRect(20, 140, 71, 20), false);
    // setSizePolicy replaces the whole policy, so the label's height-for-width flag is carried
    // over into the new one.
    QSizePolicy fixedWidth(QSizePolicy::Fixed, QSizePolicy::Preferred);
    fixedWidth.setHeightForWidth(pNormalLabel->sizePolicy().hasHeightForWidth());
    pNormalLabel->setSizePolicy(fixedWidth);
    pInitEndImage = addLabel(groupBox, QStringLiteral("pInitEndImage"), QRect(20, 200, 91, 20), false);
    p_AutoPlay = addCheckBox(groupBox, QStringLiteral("p_AutoPlay"), QRect(90, 170, 71, 20));
    label = addLabel(groupBox, QStringLiteral("label"), QRect(20, 110, 91, 20), false);
    pLoop = addCheckBox(groupBox, QStringLiteral("pLoop"), QRect(180, 170, 51, 20));
    pHeightLabel = addLabel(groupBox, QStringLiteral("pHeightLabel"), QRect(20, 80, 16, 20), true);
    pNameLabel = addLabel(groupBox, QStringLiteral("pNameLabel"), QRect(10, 10, 31, 20), false);
    pWidthLabel = addLabel(groupBox, QStringLiteral("pWidthLabel"), QRect(20, 50, 16, 20), true);
    pXLineEdit = addField(groupBox, QStringLiteral("pXLineEdit"), QRect(100, 50, 40, 20));
    pYLabel = addLabel(groupBox, QStringLiteral("pYLabel"), QRect(80, 80, 16, 20), true);
    pYLineEdit = addField(groupBox, QStringLiteral("pYLineEdit"), QRect(100, 80, 40, 20));
    pNameLineEdit = addField(groupBox, QStringLiteral("pNameLineEdit"), QRect(50, 10, 171, 20));
    pInitEndFile = addPicker(groupBox, QStringLiteral("pInitEndFile"), QRect(90, 220, 131, 24));
    pNormalFilePickerCtrl = addPicker(groupBox, QStringLiteral("pNormalFilePickerCtrl"), QRect(90, 140, 131, 24));
    pHeightLineEdit = addField(groupBox, QStringLiteral("pHeightLineEdit"), QRect(40, 80, 40, 20));
    pWidthLineEdit = addField(groupBox, QStringLiteral("pWidthLineEdit"), QRect(40, 50, 40, 20));
    pSlideColorLabel = addLabel(groupBox, QStringLiteral("pSlideColorLabel"), QRect(120, 300, 61, 20), false);
    pTrackColorLabel = addLabel(groupBox, QStringLiteral("pTrackColorLabel"), QRect(20, 300, 61, 20), false);
    pStyleLabel = addLabel(groupBox, QStringLiteral("pStyleLabel"), QRect(20, 260, 31, 20), false);
    pTrackColor = addSwatch(groupBox, QStringLiteral("pTrackColor"), QRect(90, 300, 24, 24));
    pSlideColor = addSwatch(groupBox, QStringLiteral("pSlideColor"), QRect(200, 300, 24, 24));
    // Left empty here; retranslateUi adds the entries.
    pStyleValue = new QComboBox(groupBox);
    pStyleValue->setObjectName(QStringLiteral("pStyleValue"));
    pStyleValue->setGeometry(90, 260, 131, 20);
    pStyleValue->setPalette(labelPalette(QPalette::Text));
    groupBox_4 = new QGroupBox(groupBox);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    groupBox_4->setGeometry(160, 40, 64, 64);
    groupBox_4->setPalette(labelPalette());
    widget = new SquaredCtrl(groupBox_4);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(16, 20, 32, 32);

    panel->setWidget(scrollAreaWidgetContents);
    groupBox->raise();
    pLxActWidget->raise();
    // Has to follow the creation of the controls, since it uses their pointers without checking
    // them.
    retranslateUi(panel);
    QMetaObject::connectSlotsByName(panel);
}

void Ui_VideoProWidget::retranslateUi(QScrollArea *panel)
{
    // The context and the English texts together are the keys of the translations: changing either
    // loses the translated text until the translation files follow.
    const char *context = "VideoProWidget";
    panel->setWindowTitle(QCoreApplication::translate(context, "ScrollArea"));
    groupBox->setTitle(QString());
    pBackgroundColor->setText(QString());
    pXLabel->setText(QCoreApplication::translate(context, "X"));
    pNormalLabel->setText(QCoreApplication::translate(context, "Video File:"));
    pInitEndImage->setText(QCoreApplication::translate(context, "Init/End Image"));
    p_AutoPlay->setText(QCoreApplication::translate(context, "AutoPlay"));
    label->setText(QCoreApplication::translate(context, "Backgroud Color"));
    pLoop->setText(QCoreApplication::translate(context, "Loop"));
    pHeightLabel->setText(QCoreApplication::translate(context, "H"));
    pNameLabel->setText(QCoreApplication::translate(context, "Name"));
    pWidthLabel->setText(QCoreApplication::translate(context, "W"));
    pYLabel->setText(QCoreApplication::translate(context, "Y"));
    pSlideColorLabel->setText(QCoreApplication::translate(context, "SlideColor"));
    pTrackColorLabel->setText(QCoreApplication::translate(context, "TrackColor"));
    pStyleLabel->setText(QCoreApplication::translate(context, "Style"));
    pTrackColor->setText(QString());
    pSlideColor->setText(QString());
    // Emptied first, so that another call does not double the entries. Their order is fixed by
    // VideoItem::Style, because StyleChanged stores the index itself: 0 is StandardStyle, 1 is
    // NoBarStyle.
    pStyleValue->clear();
    pStyleValue->insertItems(0, {QCoreApplication::translate(context, "Standard"),
                                 QCoreApplication::translate(context, "None")});
    groupBox_4->setTitle(QCoreApplication::translate(context, "Anchor"));
}

VideoProWidget::VideoProWidget(QWidget *parent)
    : QScrollArea(parent)
    , ui(std::make_unique<Ui_VideoProWidget>())
{
    // Creates the controls that the lines below use. The item's signals are not connected yet;
    // setItems does that.
    ui->setupUi(this);
    addGeometryValidators(this, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
    ui->pNormalFilePickerCtrl->m_strFilter = UserPreferences::instance()->VideoFilter;
    ui->pInitEndFile->m_strFilter = PictureFile::dialogFilter();
}

// Defined here and not in the header, because unique_ptr needs the complete Ui_VideoProWidget to
// delete it and the header only declares the class.
VideoProWidget::~VideoProWidget() = default;

// The action list gets the same document, so the two have to be changed together. The panel holds
// it by QPointer, which turns null when the document is deleted.
void VideoProWidget::setDocument(LxDocument *newDocument)
{
    document = newDocument;
    ui->pLxActWidget->setDocument(newDocument);
}

// Called from the item's destructor. The action list is passed along because setItems gave it a
// pointer to the item's actionModel, which goes away with the item.
void VideoProWidget::forgetItem(VideoItem *item)
{
    PanelForm::forgetItem(items, item, ui->pLxActWidget);
}

void VideoProWidget::setItems(QList<QGraphicsItem *> list)
{
    // Replaced even when the result is empty. The controls then still show the former item, but
    // the slots find no item and write nothing.
    items = PanelForm::itemsOfKind<VideoItem>(list);
    if (items.isEmpty())
        return;

    VideoItem *item = items.first();
    // Lets the item reach this panel from setCenter and from its destructor. Only the item being
    // edited gets the link.
    item->panel = this;
    ui->pLxActWidget->setModel(&item->actionModel);
    {
        // Filling shows the item; it writes nothing back.
        const QSignalBlocker backgroundBlocker(ui->pBackgroundColor);
        // On a later binding the slots are already connected, so these controls would report the
        // filling as if the user had made a change. The blockers end with this scope, and the
        // signals work again from there.
        const QSignalBlocker trackBlocker(ui->pTrackColor);
        const QSignalBlocker slideBlocker(ui->pSlideColor);
        const QSignalBlocker loopBlocker(ui->pLoop);
        const QSignalBlocker autoPlayBlocker(ui->p_AutoPlay);
        const QSignalBlocker styleBlocker(ui->pStyleValue);
        // The line edits need no blocker: editingFinished comes from the Return key or the loss of
        // focus, not from setText.
        ui->pNameLineEdit->setText(item->name);
        showGeometry(*item, ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
        ui->pNormalFilePickerCtrl->setFilePath(item->filePath);
        ui->pBackgroundColor->setColor(item->bgColor);
        ui->pTrackColor->setColor(item->trackColor);
        ui->pSlideColor->setColor(item->slideColor);
        ui->pInitEndFile->setFilePath(item->initEndFilePath);
        ui->pLoop->setChecked(item->loop);
        ui->p_AutoPlay->setChecked(item->autoPlay);
        // A style this version does not know shows no entry.
        ui->pStyleValue->setCurrentIndex(item->style < ui->pStyleValue->count() ? item->style : -1);
        showAnchor(ui->widget, item->anchor);
    }
    // The connections last as long as the panel. Without this check a third binding would leave
    // three connections for each control, and one change would run its slot three times.
    if (connected)
        return;
    connected = true;
    // The four fields share one slot, which applies them together.
    for (QLineEdit *field : {ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit})
        connect(field, &QLineEdit::editingFinished, this, &VideoProWidget::editFinished);
    connect(ui->pNormalFilePickerCtrl, &QFilePickerCtrl::filePathChanged, this, &VideoProWidget::filePathChanged);
    connect(ui->pBackgroundColor, &QColorPickerCtrl::colorChanged, this, &VideoProWidget::BgColorChanged);
    connect(ui->pTrackColor, &QColorPickerCtrl::colorChanged, this, &VideoProWidget::TrackColorChanged);
    connect(ui->pSlideColor, &QColorPickerCtrl::colorChanged, this, &VideoProWidget::SlideColorChanged);
    connect(ui->pInitEndFile, &QFilePickerCtrl::filePathChanged, this, &VideoProWidget::InitEndfilePathChanged);
    connect(ui->pLoop, &QCheckBox::stateChanged, this, &VideoProWidget::LoopStateChanged);
    connect(ui->p_AutoPlay, &QCheckBox::stateChanged, this, &VideoProWidget::AutoPlayChanged);
    connect(ui->pStyleValue, &QComboBox::currentIndexChanged, this, &VideoProWidget::StyleChanged);
    // The id of the clicked button arrives as loc and is stored unchanged as the anchor.
    connect(ui->widget->m_pButtonGroup, &QButtonGroup::idClicked, this, &VideoProWidget::Anchor);
}

// Without a document the project folder is passed as an empty string.
QString VideoProWidget::chosenFile(const QString &shown) const
{
    return existingFile(document ? document->projectFolder() : QString(), shown);
}

void VideoProWidget::filePathChanged()
{
    if (items.isEmpty() || !document)
        return;
    // An empty result means that nothing was imported, and the item keeps its former video. No
    // repaint follows, since the stage does not draw the video file.
    const QString imported = importPickedMovie(ui->pNormalFilePickerCtrl, document->projectFolder());
    if (!imported.isEmpty())
        items.first()->setFilePath(imported);
}

// Takes a poster over in three steps: find the picked file, prove that it reads as a picture,
// import it into the project. The item changes only after all three succeed; when the reading or
// the import fails, the picker goes back to the stored path and the user is told.
void VideoProWidget::InitEndfilePathChanged()
{
    if (items.isEmpty())
        return;
    VideoItem *item = items.first();
    const QString path = chosenFile(ui->pInitEndFile->filePath());
    if (path.isEmpty())
        return;
    // A file that cannot be opened (a pipe would be waited on for ever) is
    // not read.
    const PictureFile picture(path);
    // Tested before the import, so a file that is no picture is not copied into the project. The
    // warning tells a file that opens but holds no readable picture from one that cannot be
    // opened.
    if (picture.read().isNull()) {
        ui->pInitEndFile->setFilePath(item->initEndFilePath);
        UiServices::instance().warning(this, tr("Init/End Image"),
                                       picture.canOpen()
                                           ? tr("The picture %1 cannot be read.").arg(QFileInfo(path).fileName())
                                           : picture.message());
        return;
    }
    const QString folder = document->projectFolder();
    const ProjectFolder project(folder);
    QString error;
    const QString imported = project.importImageFile(path, &error);
    if (imported.isEmpty()) {
        // The item was not touched, so its own path is still the right one to show.
        ui->pInitEndFile->setFilePath(item->initEndFilePath);
        project.tellNotImported(this, {path}, error);
        return;
    }
    // The folder goes along because a relative path is resolved against it when the picture is
    // loaded.
    item->setInitEndFilePath(imported, folder);
    // The picker now names the imported picture and no longer the file that was picked.
    ui->pInitEndFile->setFilePath(imported);
    // setInitEndFilePath only swaps the pixmap; the repaint has to be asked for.
    item->update();
}

void VideoProWidget::editFinished()
{
    if (items.isEmpty())
        return;
    // All four values are read again, whichever field was left.
    applyGeometry(*items.first(), ui->pWidthLineEdit, ui->pHeightLineEdit, ui->pXLineEdit, ui->pYLineEdit);
}

// No repaint: the stage does not draw this colour.
void VideoProWidget::BgColorChanged()
{
    if (!items.isEmpty())
        items.first()->bgColor = ui->pBackgroundColor->color();
}

void VideoProWidget::TrackColorChanged()
{
    if (items.isEmpty())
        return;
    // Fills the rounded bar in VideoItem::paintContent, hence the repaint.
    items.first()->trackColor = ui->pTrackColor->color();
    items.first()->update();
}

void VideoProWidget::SlideColorChanged()
{
    if (items.isEmpty())
        return;
    // Colours both the strip on the left half of the bar and the knob beside it.
    items.first()->slideColor = ui->pSlideColor->color();
    items.first()->update();
}

// Like AutoPlayChanged, stores the option without a repaint, as painting does not use it.
void VideoProWidget::LoopStateChanged()
{
    if (!items.isEmpty())
        items.first()->loop = ui->pLoop->isChecked();
}

void VideoProWidget::AutoPlayChanged()
{
    if (!items.isEmpty())
        items.first()->autoPlay = ui->p_AutoPlay->isChecked();
}

void VideoProWidget::StyleChanged()
{
    // Index -1 means that no entry is shown, as for an item whose style is 7 while the list has
    // two entries. Returning here keeps that 7 until the user picks an entry.
    if (items.isEmpty() || ui->pStyleValue->currentIndex() < 0)
        return;
    items.first()->style = ui->pStyleValue->currentIndex();
    // The style also decides the picture's area: an item of 80 by 80 shows it 80 by 60 above the
    // bar, or 80 by 80 without one.
    items.first()->update();
}

// Only stores the corner or side; the item is neither moved nor repainted here.
void VideoProWidget::Anchor(int loc)
{
    if (!items.isEmpty())
        items.first()->anchor = loc;
}
