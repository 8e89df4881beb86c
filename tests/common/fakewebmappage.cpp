/*
 * Keeps what the bridge asks of the page in lists and counters, and emits the page's signals when
 * a test calls for them. Each signal carries the number session() picks.
 */
#include "fakewebmappage.h"

void FakeWebMapPage::load(int session)
{
    loads.append(session);
}

void FakeWebMapPage::stop()
{
    ++stops;
}

void FakeWebMapPage::runScript(const QString &script, const ScriptResult &done)
{
    scripts.append(script);
    // The callback runs before runScript() returns, and gets an invalid QVariant when no answer
    // function is set.
    if (done)
        done(answer ? answer(script) : QVariant());
}

void FakeWebMapPage::finishLoading(bool ok)
{
    emit loadProgress(100);
    emit loadFinished(session(), ok);
}

void FakeWebMapPage::pushView(double latitude, double longitude, int zoom)
{
    emit viewChanged(session(), latitude, longitude, zoom);
}

void FakeWebMapPage::pushSelection(const QString &records)
{
    emit selectionChanged(session(), records);
}

void FakeWebMapPage::pushMarkerAdded(int mode, const QString &record)
{
    emit markerAdded(session(), mode, record);
}

void FakeWebMapPage::pushDoubleClick()
{
    emit doubleClicked(session());
}

QStringList FakeWebMapPage::scriptsStartingWith(const QString &start) const
{
    QStringList found;
    for (const QString &script : scripts) {
        if (script.startsWith(start))
            found.append(script);
    }
    return found;
}

// Setting pushSession lets a test speak as a page that has since been replaced. With no load at
// all the result is -1.
int FakeWebMapPage::session() const
{
    if (pushSession >= 0)
        return pushSession;
    return loads.isEmpty() ? -1 : loads.last();
}
