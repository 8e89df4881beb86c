// The property panel of the current tour: its name and length in seconds,
// shown as they were when the tour was last shown.
#pragma once

#include "browser/recordpanelstyle.h"

#include <QScrollArea>

class LxTour;
class QLineEdit;

class LxTourProWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit LxTourProWidget(QWidget *parent = nullptr);
    ~LxTourProWidget() override;

    // Shows the tour's name and length; null leaves what is shown.
    void setTour(LxTour *tour);

    QLineEdit *pNameLineEdit = nullptr;
    QLineEdit *pTimeLineEdit = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    RecordPanelStyle::Captions m_captions;
};
