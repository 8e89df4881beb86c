/*
 * Builds a small read-only panel in code that shows a tour's name and its duration in seconds. The
 * constructor stores each caption's widget with its untranslated text, and retranslateUi() fills
 * the captions from that store, at the start and after a language change. setTour() copies the
 * values once, so a later change of the tour shows only after another call.
 */
#include "browser/lxtourprowidget.h"

#include "browser/recordpanelstyle.h"
#include "document/lxtour.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

LxTourProWidget::LxTourProWidget(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("LxTourProWidget"));
    resize(263, 439);
    setMinimumWidth(263);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto *centralWidget = new QWidget;
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setMinimumSize(271, 437);
    RecordPanelStyle::apply(this, "rgb(110, 110, 110)");

    auto *groupBox = new QGroupBox(centralWidget);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(35, 5, 191, 101);
    m_captions.append({groupBox, QT_TR_NOOP("Info Setting")});
    // Makes one label and field pair at height y. The untranslated text is kept, so that the
    // caption can be translated afresh later.
    auto row = [this, groupBox](const char *labelName, const char *text, const char *editName, int y) {
        auto *label = new QLabel(groupBox);
        label->setObjectName(QLatin1String(labelName));
        label->setGeometry(20, y, 24, 24);
        m_captions.append({label, text});
        auto *edit = new QLineEdit(groupBox);
        edit->setObjectName(QLatin1String(editName));
        edit->setGeometry(50, y, 113, 24);
        // Shown only: nothing typed here would go anywhere.
        edit->setReadOnly(true);
        return edit;
    };
    pNameLineEdit = row("pNameLabel", QT_TR_NOOP("Name:"), "pNameLineEdit", 20);
    pTimeLineEdit = row("pTimeLabel", QT_TR_NOOP("Time:"), "pTimeLineEdit", 50);
    // A child of the central widget, not of the group box, so the box's offset counts: the field
    // ends at 35 + 50 + 113 = 198, and the unit starts at 201.
    auto *unit = new QLabel(centralWidget);
    unit->setObjectName(QStringLiteral("pTimeUnitLabel"));
    // Beside the time field that it gives the unit of.
    unit->setGeometry(201, 59, 16, 16);
    m_captions.append({unit, QT_TR_NOOP("s")});

    setWidget(centralWidget);
    // Runs last, once all captions are stored; until then the labels are blank.
    retranslateUi();
}

LxTourProWidget::~LxTourProWidget() = default;

void LxTourProWidget::retranslateUi()
{
    RecordPanelStyle::showCaptions("LxTourProWidget", m_captions);
}

void LxTourProWidget::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void LxTourProWidget::setTour(LxTour *tour)
{
    // Null leaves the last tour's values showing.
    if (!tour)
        return;
    pNameLineEdit->setText(tour->name);
    pTimeLineEdit->setText(QString::number(tour->duration()));
}
