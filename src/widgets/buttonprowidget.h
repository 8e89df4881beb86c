// The property panel of a skin button: name, size and place, anchor, style,
// the state pictures and those of the toggled state, both hover hints and
// the button's actions.
#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class ButtonItem;
class LxActWidget;
class LxDocument;
class QComboBox;
class QFilePickerCtrl;
class QGraphicsItem;
class QGroupBox;
class QLineEdit;
class QPushButton;
class SquaredCtrl;

class ButtonProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit ButtonProWidget(QWidget *parent = nullptr);
    ~ButtonProWidget() override;

    // The project whose folder takes the chosen pictures and whose actions
    // the action list offers.
    void setDocument(LxDocument *document);
    // Binds the buttons among the items; the first one is edited. The form
    // is filled without reporting its own changes.
    void setItems(QList<QGraphicsItem *> items);
    // A button being deleted leaves the panel; no slot reaches it again.
    void forgetButton(ButtonItem *button);

    ButtonItem *boundButton() const { return m_items.isEmpty() ? nullptr : m_items.first(); }

private slots:
    void Anchor(int id);
    void editingFinished();
    void normalFilePathChanged();
    void clickFilePathChanged();
    void overFilePathChanged();
    void TogglenormalFilePathChanged();
    void ToggleclickFilePathChanged();
    void ToggleoverFilePathChanged();
    void currentIndexChanged(int index);
    void Hintclicked();
    void SelectedHintclicked();

private:
    void buildForm();
    void showStyle(int style);
    // The picker's picture, brought into the project, goes into the field.
    void storePicked(QFilePickerCtrl *picker, QString ButtonItem::*field);
    void editHintOf(bool toggled);

    QList<ButtonItem *> m_items;
    QPointer<LxDocument> m_document;

public:
    // The form's controls, named as in the designer.
    QLineEdit *pNameLineEdit = nullptr;
    QComboBox *pButtonTyleComboBox = nullptr;
    QLineEdit *pWidthLineEdit = nullptr;
    QLineEdit *pHeightLineEdit = nullptr;
    QLineEdit *pXLineEdit = nullptr;
    QLineEdit *pYLineEdit = nullptr;
    SquaredCtrl *widget = nullptr;
    QFilePickerCtrl *pNormalFilePickerCtrl = nullptr;
    QFilePickerCtrl *pOverFilePickerCtrl = nullptr;
    QFilePickerCtrl *pClickFilePickerCtrl = nullptr;
    QLineEdit *pTipsTextLineEdit = nullptr;
    QPushButton *mHintSet = nullptr;
    LxActWidget *pLxActWidget = nullptr;
    QGroupBox *pToggleImageGroupBox = nullptr;
    QFilePickerCtrl *pToggleNormalFilePickerCtrl = nullptr;
    QFilePickerCtrl *pToggleOverFilePickerCtrl = nullptr;
    QFilePickerCtrl *pToggleClickFilePickerCtrl = nullptr;
    QLineEdit *pTipsSelectTextLineEdit = nullptr;
    QPushButton *mHintSelectSet = nullptr;
};
