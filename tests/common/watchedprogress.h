// A progress dialog that records every value a run gives its bar, and that
// the author cancels once the bar reaches a chosen value.
#pragma once

#include <QList>
#include <QProgressBar>
#include <QProgressDialog>

class WatchedProgress
{
public:
    explicit WatchedProgress(int cancelAt = -1)
    {
        dialog.setRange(0, 100);
        auto *bar = new QProgressBar;
        dialog.setBar(bar);
        QObject::connect(bar, &QProgressBar::valueChanged, [this, cancelAt](int value) {
            if (value < 0)
                return;
            values << value;
            labels << dialog.labelText();
            if (value == cancelAt)
                dialog.cancel();
        });
    }

    QProgressDialog dialog;
    QList<int> values;
    // The dialog's label at each value.
    QStringList labels;
};
