// Stand-in for the web-map page in tests: records every load and script the
// bridge sends, answers scripts from a test's function, and pushes what an
// author would do on the map, as the page of the given session (by default
// the one loaded last).
#pragma once

#include "widgets/webmappage.h"

#include <QList>
#include <QStringList>

class FakeWebMapPage : public WebMapPage
{
    Q_OBJECT

public:
    using WebMapPage::WebMapPage;

    QWidget *view() override { return nullptr; }
    void load(int session) override;
    void stop() override;
    void runScript(const QString &script, const ScriptResult &done = {}) override;

    // The page of the last load ends loading.
    void finishLoading(bool ok = true);

    void pushView(double latitude, double longitude, int zoom);
    void pushSelection(const QString &records);
    void pushMarkerAdded(int mode, const QString &record);
    void pushDoubleClick();

    // The scripts since the last clearScripts, and those starting with a text.
    QStringList scripts;
    QStringList scriptsStartingWith(const QString &start) const;
    void clearScripts() { scripts.clear(); }

    // The sessions loaded, in order, and the number of stops.
    QList<int> loads;
    int stops = 0;
    // Answers scripts that want a value; without it they get none.
    std::function<QVariant(const QString &)> answer;
    // The session the pushes speak for; -1 means the last one loaded.
    int pushSession = -1;

private:
    int session() const;
};
