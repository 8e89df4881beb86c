// Action: runs a script of the author's in the published tour.
#pragma once

#include "actions/lxaction.h"

class LxActExecuteScript : public LxAction
{
public:
    LxActExecuteScript();
    LxAction *clone() const override;
    void readXml(QXmlStreamReader *reader) override;
    void writeXml(QXmlStreamWriter *writer) const override;
    // ExecuteScript(SCRIPT): the script is code meant to run, so it goes in
    // as it is, unencoded.
    QString callString() override;

    QString script;
};
