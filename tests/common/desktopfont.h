// The desktop's font for a test: the family and size it means to test, set
// as the application's font for the life of the object, and the font before
// put back after. A test that depends on the desktop's font names the
// family, never takes the machine's sans font, so that its result is the
// same on every machine.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class DesktopFont
{
public:
    DesktopFont(const QString &family, int points);
    ~DesktopFont();
    DesktopFont(const DesktopFont &) = delete;
    DesktopFont &operator=(const DesktopFont &) = delete;

    // Whether the text is drawn in the family asked for: one that is not
    // installed is drawn in another, which the test would take for it.
    bool isInstalled() const;

    // The families the windows are tried in: the one the forms were laid
    // out in, one whose line is taller at the same size (KDE Plasma's own)
    // and one whose descenders reach below its line (GNOME's own);
    // scripts/install-deps.sh installs them.
    static QStringList families();

private:
    const QFont m_before;
    const QString m_family;
};

// The program's own style with a desktop font, for the life of the object:
// the style and the font before are put back after.
class ProgramLook
{
public:
    ProgramLook(const QString &family, int points);
    ProgramLook(const ProgramLook &) = delete;
    ProgramLook &operator=(const ProgramLook &) = delete;

    bool isInstalled() const { return m_font.isInstalled(); }

private:
    struct Style
    {
        Style();
        ~Style();
        const QString before;
    };
    // Set before the font and put back after it.
    const Style m_style;
    const DesktopFont m_font;
};
