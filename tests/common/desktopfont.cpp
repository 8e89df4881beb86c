/*
 * Swaps the application's font and style for a test and restores them in destructors.
 */
#include "desktopfont.h"

#include "app/programstyle.h"

#include <QApplication>
#include <QFontInfo>
#include <QStyle>

DesktopFont::DesktopFont(const QString &family, int points)
    : m_before(QApplication::font())
    , m_family(family)
{
    QApplication::setFont(QFont(family, points));
}

DesktopFont::~DesktopFont()
{
    QApplication::setFont(m_before);
}

bool DesktopFont::isInstalled() const
{
    // QFontInfo tells which family was really matched; QFont::family() would only repeat the name
    // asked for.
    return QFontInfo(QApplication::font()).family() == m_family;
}

QStringList DesktopFont::families()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Cantarell")};
}

// The old style is kept by name because setStyle() deletes the style object it replaces.
ProgramLook::Style::Style()
    : before(QApplication::style()->name())
{
    QApplication::setStyle(new ProgramStyle);
}

ProgramLook::Style::~Style()
{
    QApplication::setStyle(before);
}

ProgramLook::ProgramLook(const QString &family, int points)
    : m_font(family, points)
{
}
