// Text that an XML 1.0 file can hold.
#pragma once

#include <QString>

// The text without the characters XML 1.0 cannot carry in any form: control
// characters other than tab, line feed and carriage return, unpaired
// surrogates and U+FFFE and U+FFFF. Everything else is kept as it is.
QString xmlSafeText(const QString &text);
