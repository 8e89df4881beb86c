// Base of the action kinds that store nothing: each has one element without
// attributes and one constant call text.
#pragma once

#include "actions/lxaction.h"

class LxFixedAction : public LxAction
{
public:
    void readXml(QXmlStreamReader *reader) override;
    void writeXml(QXmlStreamWriter *writer) const override;
    QString callString() override;

protected:
    LxFixedAction(int code, const char *description, const char *element, const char *call);
    LxFixedAction(const LxFixedAction &other);

private:
    const char *element;
    const char *call;
};
