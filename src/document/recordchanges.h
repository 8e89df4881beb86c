// Tells whoever shows a record (a panel) that the record changed by itself:
// its picture was read, and the size and the view that come with it were
// taken. Lives as long as its record, so that a connection to it ends with
// the record.
#pragma once

#include <QObject>

class RecordChanges : public QObject
{
    Q_OBJECT

signals:
    void changed();
};
