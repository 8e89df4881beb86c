#include "publish/flashpage.h"

#include "document/colortext.h"
#include "document/lxdocument.h"
#include "actions/jsstringliteral.h"
#include "publish/flashpublisher.h"
#include "stage/lxscene.h"
#include "widgets/lxprogressbar.h"

#include <QHash>
#include <QRect>
#include <QRegularExpression>

QString flashPageTemplate()
{
    // Every line ends in CR LF except the end of the head, which the viewer's
    // own pages have always ended in LF alone; "swfFile" is one blank and its
    // line has no semicolon.
    return QStringLiteral(
        "<html>\r\n"
        "<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\r\n"
        "<title>Skyloom</title>\r\n"
        "</head>\n"
        "<body leftMargin=\"0\" topMargin=\"0\" rightMargin=\"0\" bottomMargin=\"0\">\r\n"
        "<script type=\"text/javascript\" src=\"resources/swfobject.js\"></script>\r\n"
        "<div id=\"flashcontent\">\r\n"
        "To view skyloom properly, Flash Player 9.0 or later version is needed. "
        "Please download the latest version of "
        "<a href=\"https://www.adobe.com/go/getflashplayer\" target=\"_blank\">Flash Player</a>"
        " and install it on your computer.\r\n"
        "</div>\r\n"
        "<script type=\"text/javascript\">\r\n"
        "var so = new SWFObject(\"LxViewer.swf\", \"sotester\", \"StageWidth\", \"StageHeight\", "
        "\"9.0.0\", \"#FFFFFF\");\r\n"
        "so.addParam(\"allowNetworking\", \"all\");\r\n"
        "so.addParam(\"allowScriptAccess\", \"always\");\r\n"
        "so.addParam(\"allowFullScreen\", \"true\");\r\n"
        "so.addParam(\"scale\", \"noscale\");\r\n"
        "so.addVariable(\"lwRes\", \"resources/RlwResource\");\r\n"
        "so.addVariable(\"lwBgColor\", \"RlwBgColor\");\r\n"
        "so.addVariable(\"lwBarBgColor\", \"RlwBarBgColor\");\r\n"
        "so.addVariable(\"lwBarColor\", \"RlwBarColor\");\r\n"
        "so.addVariable(\"lwBarBounds\", \"RlwBarBounds\");\r\n"
        "so.addVariable(\"lwlocation\", \"Rlwlocation\");\r\n"
        "so.addVariable(\"lwShowLoadingPercent\", \"RlwShowLoadingPercent\");\r\n"
        "so.addVariable(\"lwTextColor\", \"RlwTextColor\");\r\n"
        "so.addVariable(\"configureFile\", \"resources/bindata.lx\");\r\n"
        "so.addVariable(\"progressType\", \"0\");\r\n"
        "so.addVariable(\"swfFile\", \" \")\r\n"
        "so.addVariable(\"percentType\", \"0\");\r\n"
        "so.addVariable(\"href\", location.href);\r\n"
        "so.write(\"flashcontent\");\r\n"
        "</script>\r\n"
        "</body>\r\n"
        "</html>\r\n");
}

namespace {

// The text inside a double-quoted script string: the literal without its
// quotes, and "<" escaped so that no "</script>" ends the script.
QString insideScriptString(const QString &text)
{
    const QString literal = jsStringLiteral(text);
    return literal.mid(1, literal.size() - 2).replace(QLatin1Char('<'), QLatin1String("\\u003c"));
}

// The loading bar's place and size: where it stands on the stage, which the
// author may have moved or resized since the settings last took it; the
// settings' for a project without a stage.
QRect loadingBarGeometry(const LxDocument &document)
{
    const PublishSettings &settings = document.publishSettings;
    if (const LxProgressBar *bar = document.scene ? document.scene->progressBar : nullptr) {
        return QRect(int(bar->pos().x()), int(bar->pos().y()), int(bar->rect().width()),
                     int(bar->rect().height()));
    }
    return QRect(settings.PosX, settings.PosY, settings.Width, settings.Height);
}

} // namespace

QString flashPage(const LxDocument &document, const QString &backgroundFileName)
{
    const PublishSettings &settings = document.publishSettings;
    const QRect bar = loadingBarGeometry(document);
    int barX = 0;
    int barY = 0;
    FlashPublisher::anchorPosition(bar.x(), bar.y(), settings.Anchor, document.stageWidth, document.stageHeight,
                                   &barX, &barY);
    const QString percent = QStringLiteral("100%");
    const QHash<QString, QString> values = {
        {QStringLiteral("StageWidth"),
         document.autoStageWH ? percent : QString::number(document.stageWidth)},
        {QStringLiteral("StageHeight"),
         document.autoStageWH ? percent : QString::number(document.stageHeight)},
        {QStringLiteral("RlwResource"), insideScriptString(backgroundFileName)},
        {QStringLiteral("RlwBgColor"), colorToArgbText(document.stageColor)},
        {QStringLiteral("RlwBarBgColor"), colorToArgbText(settings.bgColor)},
        {QStringLiteral("RlwBarColor"), colorToArgbText(settings.barColor)},
        {QStringLiteral("RlwBarBounds"), QStringLiteral("%1,%2,%3,%4")
                                             .arg(barX)
                                             .arg(barY)
                                             .arg(bar.width())
                                             .arg(bar.height())},
        {QStringLiteral("Rlwlocation"), QString::number(settings.Anchor)},
        // The loading-bar panel stores its check box's state, 2 when checked;
        // the viewer knows only 0 and 1.
        {QStringLiteral("RlwShowLoadingPercent"), settings.ShowProgressText != 0 ? QStringLiteral("1")
                                                                                 : QStringLiteral("0")},
        {QStringLiteral("RlwTextColor"), colorToArgbText(settings.progressbarColor)},
    };

    // One pass over the template, so that a value is never searched again
    // for another placeholder. No placeholder begins another.
    static const QRegularExpression placeholder(QStringLiteral(
        "StageWidth|StageHeight|RlwResource|RlwBgColor|RlwBarBgColor|RlwBarColor|RlwBarBounds"
        "|Rlwlocation|RlwShowLoadingPercent|RlwTextColor"));
    const QString page = flashPageTemplate();
    QString filled;
    filled.reserve(page.size() + 256);
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = placeholder.globalMatch(page);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        filled += QStringView(page).mid(done, match.capturedStart() - done);
        filled += values.value(match.captured());
        done = match.capturedEnd();
    }
    filled += QStringView(page).mid(done);
    return filled;
}
