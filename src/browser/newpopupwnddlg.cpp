/*
 * Collects the name, size and colour of a new pop-up window and builds the window from them. While
 * the author types, updateOkButton() checks the entries; done(), which both accept() and reject()
 * end in, decides how the dialog closes and writes accepted entries to the prototype.
 * createPopWindow() reads that prototype, so it belongs after an accepted dialog. The constructor
 * draws a number from the shared PopWindow::nameCounter for the proposed name, and done() sets the
 * counter again for either outcome.
 */
#include "browser/newpopupwnddlg.h"

#include "document/lxdocument.h"
#include "document/lxpopwndmodel.h"
#include "document/popwindow.h"
#include "document/uiservices.h"
#include "panels/qcolorpickerctrl.h"
#include "panels/panelform.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewPopupWndDlg::NewPopupWndDlg(QWidget *parent, const LxPopWndModel *listed)
    : QDialog(parent)
    , m_prototype(std::make_unique<PopWindow>())
    , m_listed(listed)
{
    setObjectName(QStringLiteral("NewPopupWndDlg"));
    setWindowTitle(tr("PopWindow Property Setting"));
    resize(234, 149);
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(110, 110, 110); }\n"
                                 "QLabel, QLineEdit { color: white; }\n"
                                 // White text needs a dark field under it.
                                 "QLineEdit { background-color: rgb(80, 80, 80); }"));

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Name:"), this));
    pName = new QLineEdit(this);
    pName->setObjectName(QStringLiteral("pName"));
    nameRow->addWidget(pName);
    m_nameInUseNote = new QLabel(tr("A pop-up window of this name already exists."), this);
    m_nameInUseNote->setObjectName(QStringLiteral("nameInUseNote"));
    m_nameInUseNote->setWordWrap(true);
    m_nameInUseNote->hide();

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Width:"), this), 0, 0);
    pWidthValue = new QLineEdit(this);
    pWidthValue->setObjectName(QStringLiteral("pWidthValue"));
    pWidthValue->setAlignment(Qt::AlignCenter);
    grid->addWidget(pWidthValue, 0, 1);
    grid->addWidget(new QLabel(tr("Height:"), this), 1, 0);
    pHeightValue = new QLineEdit(this);
    pHeightValue->setObjectName(QStringLiteral("pHeightValue"));
    pHeightValue->setAlignment(Qt::AlignCenter);
    grid->addWidget(pHeightValue, 1, 1);
    grid->addWidget(new QLabel(tr("Background Color"), this), 0, 2);
    pColorPickerCtrl = new QColorPickerCtrl(this);
    pColorPickerCtrl->setObjectName(QStringLiteral("pColorPickerCtrl"));
    pColorPickerCtrl->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    grid->addWidget(pColorPickerCtrl, 1, 2);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(m_nameInUseNote);
    layout->addLayout(grid);
    layout->addWidget(m_buttons);

    // Kept before a default name is drawn, so that a cancelled dialog can put the counter back.
    m_counterAtOpening = PopWindow::nameCounter;
    QString name = PopWindow::nextDefaultName();
    if (listed)
        listed->makeNameFree(name);
    // Taken after the name is settled, as finding a free one may move the counter too. If the
    // counter then stands at 8, 7 is kept, and done() sets it to that on acceptance.
    m_proposedNumber = PopWindow::nameCounter - 1;
    pName->setText(name);
    pWidthValue->setText(QString::number(m_prototype->rect().width(), 'g', 6));
    pHeightValue->setText(QString::number(m_prototype->rect().height(), 'g', 6));
    pColorPickerCtrl->setColor(m_prototype->bgColor);

    // Connected after the fields are filled, so the slot does not run on half-filled entries; the
    // call below sets the first state.
    for (QLineEdit *edit : {pName, pWidthValue, pHeightValue})
        connect(edit, &QLineEdit::textChanged, this, &NewPopupWndDlg::updateOkButton);
    updateOkButton();
    // Its size was chosen for one font; a larger one needs more room.
    PanelForm::fitToFont(this);
}

NewPopupWndDlg::~NewPopupWndDlg() = default;

// Zero stands for every refused entry, so callers need one test, > 0. "3000" gives 3000, while "",
// "abc", "-5" and "3000.5" give 0; spaces around a number are ignored.
double NewPopupWndDlg::side(const QLineEdit *edit)
{
    bool isNumber = false;
    const double value = edit->text().trimmed().toDouble(&isNumber);
    return isNumber && value > 0 && value <= largestSide ? value : 0;
}

// Windows are told apart by name: adding one under a listed name would
// overwrite that window's look without a way back.
bool NewPopupWndDlg::nameInUse() const
{
    // Without a list, or once the list is deleted and the QPointer is null, no name counts as
    // taken.
    return m_listed && m_listed->containsName(pName->text());
}

bool NewPopupWndDlg::entriesValid() const
{
    return !pName->text().isEmpty() && !nameInUse() && side(pWidthValue) > 0 && side(pHeightValue) > 0;
}

// A ";" in the name does not switch OK off; done() refuses it with a message that gives the
// reason.
void NewPopupWndDlg::updateOkButton()
{
    m_nameInUseNote->setVisible(nameInUse());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(entriesValid());
}

// The order of the checks matters: the ";" case must return without calling QDialog::done(), which
// would close the dialog. Entries that are invalid for another reason skip it and close as
// rejected, even when r is Accepted.
void NewPopupWndDlg::done(int r)
{
    // Actions store the windows they show as one text joined at ";": a name
    // holding one would come back as two after a save.
    if (r == QDialog::Accepted && entriesValid() && pName->text().contains(QLatin1Char(';'))) {
        UiServices::instance().warning(this, tr("Warning"),
                                       tr("A pop-up window's name cannot contain \";\"."));
        pName->setFocus();
        pName->selectAll();
        return;
    }
    // Only the window made from an accepted dialog takes the number shown.
    if (r == QDialog::Rejected || !entriesValid()) {
        // Undoes what proposing a name did to the counter, so cancelling repeatedly leaves no gaps
        // in the numbers.
        PopWindow::nameCounter = m_counterAtOpening;
        QDialog::done(QDialog::Rejected);
        return;
    }
    PopWindow::nameCounter = m_proposedNumber;
    m_prototype->name = pName->text();
    // The rectangle starts at (0, 0), which createPopWindow() uses as the base for the centre.
    // Both sides are above 0 here, as entriesValid() has just held.
    m_prototype->setRect(0, 0, side(pWidthValue), side(pHeightValue));
    m_prototype->setBackgroundColor(pColorPickerCtrl->color());
    QDialog::done(QDialog::Accepted);
}

PopWindow *NewPopupWndDlg::createPopWindow(LxDocument *doc)
{
    // With the corner at (0, 0), a stage of 1024 by 768 gives the centre (512, 384).
    QPointF centre = m_prototype->rect().topLeft();
    if (doc)
        centre += QPointF(doc->stageWidth / 2, doc->stageHeight / 2);
    auto *window = static_cast<PopWindow *>(m_prototype->createAt(centre));
    // Set explicitly, so the entered name holds whatever name createAt() gives the new window.
    window->name = m_prototype->name;
    return window;
}
