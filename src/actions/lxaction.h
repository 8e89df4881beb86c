// Base of every action kind: one thing a stage widget does when the visitor
// of the published tour clicks it. Actions are small values; an action list
// model owns the ones in use.
#pragma once

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

class LxAction
{
public:
    // Kind codes, as stored in `type`. Link to map and link to tour have a
    // display name but no action class.
    enum Kind {
        KindLinkPano = 0,
        KindLinkMap = 1,
        KindLinkTour = 2,
        KindMuteSound = 3,
        KindPlaySound = 4,
        KindMapViewer = 5,
        KindGoogleMapViewer = 6,
        KindExecuteScript = 7,
        KindPopImage = 8,
        KindShowPopupWindow = 9,
        KindHidePopupWindow = 10,
        KindShowHidePopupWindow = 11,
        KindLeftScene = 12,
        KindRightScene = 13,
        KindUpScene = 14,
        KindDownScene = 15,
        KindZoomInScene = 16,
        KindZoomOutScene = 17,
        KindFullScreen = 18,
        KindPlayPauseMovie = 19,
        KindNextScene = 20,
        KindPreviousScene = 21,
        KindResetScene = 22,
        KindStopScene = 23,
        KindShowHideHotspot = 24,
        KindLeftMap = 25,
        KindRightMap = 26,
        KindUpMap = 27,
        KindDownMap = 28,
        KindZoomInMap = 29,
        KindZoomOutMap = 30,
        KindNone = 31
    };

    LxAction();
    LxAction(const LxAction &other);
    LxAction &operator=(const LxAction &) = delete;
    virtual ~LxAction();

    // A heap copy of the same kind; the caller owns it.
    virtual LxAction *clone() const = 0;
    // Reads the kind's attributes from the reader's current start element;
    // does not move the reader.
    virtual void readXml(QXmlStreamReader *reader) = 0;
    // Writes the whole element of the action.
    virtual void writeXml(QXmlStreamWriter *writer) const = 0;
    // The viewer call text for the Flash tour; several calls are joined by "_;".
    virtual QString callString() = 0;
    virtual void setType(int code);
    // The file this action names (a sound to play, a picture to pop up),
    // kept relative to the project's folder; null for kinds that name none.
    virtual QString *projectFile() { return nullptr; }

    // Display name of the action's kind; empty outside 0..30.
    static QString typeName(const LxAction &action);
    static QString typeName(int code);

    // Numbers in call texts and stored attributes: floats in the general
    // form with 6 significant digits, never a negative zero.
    static QString numberText(double value);

    // A name (panorama, window, file) as one argument of a call text: bare
    // when it holds nothing that has a meaning in a call text, otherwise a
    // JavaScript string literal (jsStringLiteral) whose ";" is written
    // \u003b, so that it cannot split the text where calls are joined.
    static QString nameArgument(const QString &name);

    int type = KindNone;
    QString description;
    float pitch = 0;    // pitch of the carrying item in its panorama
    float yaw = 0;      // yaw of the carrying item in its panorama, less 180

protected:
    // Attribute values of the reader's current element; missing, malformed
    // and non-finite values give 0 or an empty text.
    static QString textAttribute(const QXmlStreamReader *reader, const QString &name);
    static int intAttribute(const QXmlStreamReader *reader, const QString &name);
    static float floatAttribute(const QXmlStreamReader *reader, const QString &name);
};
