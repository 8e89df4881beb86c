// The HTML page that opens a Flash tour: a fixed text whose ten
// placeholders take the stage's size and the look of the loading window.
#pragma once

#include <QString>

class LxDocument;

// The page with its placeholders ("StageWidth", "RlwBgColor", ...) unfilled.
QString flashPageTemplate();

// The page for the document, the loading bar where it stands on the
// document's stage (the publish settings' place only without a stage).
// backgroundFileName is the name under which the
// stage's background image lies in the tour's "resources" folder (empty for
// none); it enters the page's script as a string, so no name can end the
// script or the string early.
QString flashPage(const LxDocument &document, const QString &backgroundFileName);
