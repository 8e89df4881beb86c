#include "desktopfont.h"

#include <QApplication>
#include <QFontInfo>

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
    return QFontInfo(QApplication::font()).family() == m_family;
}

QStringList DesktopFont::families()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")};
}
