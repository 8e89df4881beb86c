/*
 * Shows one map record in a form and writes a changed effect or duration straight back into it.
 * setMap swaps the record: it cuts the fields' signals, fills the fields and connects them again.
 * An edit slot fetches the record through map(), stores the value, then tells the document and its
 * map list. The panel owns neither record nor document, and either may be deleted while it stays,
 * so the slots check both before use.
 */
#include "browser/lxmapprowidget.h"

#include "browser/recordpanelstyle.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <climits>

LxMapProWidget::LxMapProWidget(QWidget *parent)
    : QScrollArea(parent)
{
    setupUi();
}

LxMapProWidget::~LxMapProWidget() = default;

void LxMapProWidget::setupUi()
{
    setObjectName(QStringLiteral("LxMapProWidget"));
    resize(263, 351);
    setMinimumWidth(240);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto *centralWidget = new QWidget;
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setMinimumSize(238, 158);
    RecordPanelStyle::apply(this, "rgba(110, 110, 110, 255)");

    auto *groupBox = new QGroupBox(centralWidget);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(10, 5, 241, 191);
    // The style finds the box by its object name, so the selector and the name set above must stay
    // alike.
    groupBox->setStyleSheet(QStringLiteral("#groupBox { background-color: rgba(110, 110, 110, 150); }"));
    // QT_TR_NOOP only marks the text for translation. The untranslated text is kept with its
    // widget so that retranslateUi can set the caption anew in another language.
    m_captions.append({groupBox, QT_TR_NOOP("Transition")});
    auto caption = [this, groupBox](const char *name, const char *text, const QRect &geometry) {
        auto *label = new QLabel(groupBox);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(geometry);
        m_captions.append({label, text});
    };
    auto lineEdit = [groupBox](const char *name, const QRect &geometry) {
        auto *edit = new QLineEdit(groupBox);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(geometry);
        return edit;
    };
    caption("pNameLabel", QT_TR_NOOP("Name:"), QRect(10, 30, 51, 20));
    pNameLineEdit = lineEdit("pNameLineEdit", QRect(60, 30, 171, 20));
    pNameLineEdit->setReadOnly(true);
    caption("pWidthLabel", QT_TR_NOOP("Width:"), QRect(10, 60, 41, 20));
    pWidthLineEdit = lineEdit("pWidthLineEdit", QRect(50, 60, 51, 20));
    pWidthLineEdit->setReadOnly(true);
    // Greyed, as the panorama panel's size fields are.
    pWidthLineEdit->setEnabled(false);
    caption("pHeightLabel", QT_TR_NOOP("Height:"), QRect(125, 60, 45, 20));
    pHeightLineEdit = lineEdit("pHeightLineEdit", QRect(170, 60, 51, 20));
    pHeightLineEdit->setReadOnly(true);
    pHeightLineEdit->setEnabled(false);
    caption("pEffectLabel", QT_TR_NOOP("Effect:"), QRect(10, 110, 51, 20));
    pEffectComboBox = new QComboBox(groupBox);
    pEffectComboBox->setObjectName(QStringLiteral("pEffectComboBox"));
    pEffectComboBox->setGeometry(70, 110, 121, 20);
    caption("pDurationLabel", QT_TR_NOOP("Duration:"), QRect(10, 150, 61, 20));
    pDurationLineEdit = lineEdit("pDurationLineEdit", QRect(70, 150, 50, 20));
    pDurationLineEdit->setMaximumWidth(50);
    // With a validator, the line edit reports editingFinished for acceptable text only. Text set
    // from code is not checked by it.
    pDurationLineEdit->setValidator(new QIntValidator(0, INT_MAX, pDurationLineEdit));
    caption("pDurationUnitLabel", QT_TR_NOOP("s"), QRect(120, 150, 16, 20));

    setWidget(centralWidget);
    // Comes last because it needs the finished caption list and the combo box.
    retranslateUi();
}

void LxMapProWidget::retranslateUi()
{
    RecordPanelStyle::showCaptions("LxMapProWidget", m_captions);
    // Refilling the list must not reach the effect slot.
    const QSignalBlocker blocker(pEffectComboBox);
    // Read before clear() loses it. On the first call the empty box gives -1, which qMax turns
    // into 0, "None"; later a chosen 1 is still 1 in the new language.
    const int effect = pEffectComboBox->currentIndex();
    pEffectComboBox->clear();
    // The order matters to the records: effect holds the list position, 0 for "None" and 1 for the
    // fade. Putting an entry in between would change what stored numbers mean.
    pEffectComboBox->addItem(tr("None"));
    pEffectComboBox->addItem(tr("Fade In/Fade Out"));
    pEffectComboBox->setCurrentIndex(qMax(0, effect));
}

void LxMapProWidget::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

LxPanoInfo *LxMapProWidget::map() const
{
    // m_map is not cleared when the record is deleted. m_mapAlive watches the record's undo stack,
    // and a QPointer turns null when its object is destroyed, so the plain pointer is handed out
    // only while the record lives. Use map() rather than m_map.
    return m_mapAlive ? m_map : nullptr;
}

void LxMapProWidget::setDocument(LxDocument *document)
{
    // Giving the same document again keeps the map being edited.
    if (document != m_document)
        setMap(nullptr);
    m_document = document;
}

void LxMapProWidget::setMap(LxPanoInfo *map)
{
    disconnect(m_following);
    m_map = map;
    m_mapAlive = map ? &map->undoStack : nullptr;
    // Cuts what an earlier setMap connected. Otherwise setting the effect below would run
    // effectChanged as if it were an edit, and each new map would add another call per edit. For
    // the same reason the fields are connected again only once they are filled.
    pEffectComboBox->disconnect(this);
    pDurationLineEdit->disconnect(this);
    if (!map)
        return;

    pNameLineEdit->setText(map->name);
    showSize();
    pEffectComboBox->setCurrentIndex(map->effect);
    pDurationLineEdit->setText(QString::number(map->transitionTime));

    connect(pEffectComboBox, &QComboBox::currentIndexChanged, this, &LxMapProWidget::effectChanged);
    connect(pDurationLineEdit, &QLineEdit::editingFinished, this, &LxMapProWidget::DurationChanged);
    // The size comes with the picture, which may be read on its own thread
    // after this.
    m_following = connect(map->changes(), &RecordChanges::changed, this, &LxMapProWidget::showSize);
}

// Runs on every change the record reports, so it writes the size alone: a duration being typed is
// not overwritten from here.
void LxMapProWidget::showSize()
{
    if (const LxPanoInfo *shownMap = map()) {
        pWidthLineEdit->setText(QString::number(shownMap->width));
        pHeightLineEdit->setText(QString::number(shownMap->height));
    }
}

void LxMapProWidget::effectChanged()
{
    LxPanoInfo *edited = map();
    if (!edited)
        return;
    // Stored before it is announced, so that whoever reads the record on the announcement finds
    // the new value. The local pointer makes the list hear of the map that was edited, even if the
    // panel is given another one meanwhile.
    edited->effect = pEffectComboBox->currentIndex();
    if (m_document)
        m_document->curMapProChanged();
    recordEdited(edited);
}

void LxMapProWidget::DurationChanged()
{
    LxPanoInfo *edited = map();
    if (!edited)
        return;
    bool isNumber = false;
    const int seconds = pDurationLineEdit->text().toInt(&isNumber);
    // toInt gives 0 for text that is no int, so the flag tells that from a typed 0: an empty field
    // over a stored 3 shows 3 again, while "0" is stored. Setting the text does not emit
    // editingFinished, so the slot is not entered again.
    if (!isNumber || seconds < 0) {
        pDurationLineEdit->setText(QString::number(edited->transitionTime));
        return;
    }
    edited->transitionTime = seconds;
    if (m_document)
        m_document->curMapProChanged();
    recordEdited(edited);
}

void LxMapProWidget::recordEdited(LxPanoInfo *edited)
{
    // The list tells the project's window that the project changed, as an
    // edit followed by no key or button of that window would not.
    if (m_document)
        m_document->mapModel.recordChanged(edited);
}
