// Prints a published Flash tour description (resources/bindata.lx) in the
// clear, with the scrambling table and key of the settings store:
//
//     descramble [--settings Skyloom.ini] bindata.lx > bindata.xml
//
// Without --settings it reads the store the program itself would read
// (SKYLOOM_CONFIG_DIR, else the folder of this program, else the user's
// configuration folder); settings left unset give the built-in values.

#include "document/appsettings.h"
#include "publish/scrambler.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "descramble: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    QString settingsFile;
    if (arguments.size() == 3 && arguments.first() == QLatin1String("--settings")) {
        settingsFile = arguments.at(1);
        arguments = arguments.mid(2);
    }
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1Char('-')))
        return fail(QStringLiteral("usage: descramble [--settings Skyloom.ini] bindata.lx"));

    if (!settingsFile.isEmpty() && !QFile::exists(settingsFile))
        return fail(QStringLiteral("%1: no such settings file").arg(settingsFile));

    Scrambler scrambler;
    QString error;
    const bool loaded = settingsFile.isEmpty()
                            ? scrambler.loadSettings(&error)
                            : scrambler.loadSettings(QSettings(settingsFile, QSettings::IniFormat), &error);
    if (!loaded)
        return fail(error);

    QFile input(arguments.first());
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(input.fileName(), input.errorString()));
    const QByteArray data = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return fail(QStringLiteral("%1: %2").arg(input.fileName(), input.errorString()));

    const QByteArray plain = scrambler.unscrambled(data);
    if (std::fwrite(plain.constData(), 1, size_t(plain.size()), stdout) != size_t(plain.size())
        || std::fflush(stdout) != 0)
        return fail(QStringLiteral("cannot write the description"));
    return 0;
}
