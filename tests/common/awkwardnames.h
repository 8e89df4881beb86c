// Names an author may type that break text pasted into another language:
// quotes and backslashes, argument markers, markup, accents, other scripts,
// line breaks and the separators older script engines end a literal on.
#pragma once

#include <QString>
#include <QStringList>

namespace TestSupport {

inline QStringList awkwardNames()
{
    return {
        QStringLiteral("Say \"hi\" \\ 'there'"),
        QStringLiteral("%1 of %2"),
        QStringLiteral("</script><script>alert(1)</script>"),
        QString::fromUtf8("Caf\xc3\xa9/Entr\xc3\xa9" "e"),
        QString::fromUtf8("\xe5\xa4\xa7\xe5\x8e\x85 \xd0\x97\xd0\xb0\xd0\xbb \xf0\x9f\x8c\x84"),
        QStringLiteral("line\nbreak\ttab") + QChar(0x2028),
    };
}

} // namespace TestSupport
