/*
 * Takes the place of the installed dialog services and answers each request at once from lists a
 * test fills beforehand. Every request is added to calls before its answer is looked up, so one
 * that finds its list empty is recorded too. Answers are used up from the front, which means a
 * test must script them in the order the code will ask.
 */
#include "fakeuiservices.h"

FakeUiServices::FakeUiServices()
    : m_previous(UiServices::install(this))
{
}

// Fakes that overlap must be destroyed in reverse order of their making; otherwise this could put
// back one that is already gone.
FakeUiServices::~FakeUiServices()
{
    UiServices::install(m_previous);
}

QList<UiServices::Message> FakeUiServices::messages() const
{
    QList<Message> result;
    for (const Call &call : calls) {
        if (call.kind == QLatin1String("message"))
            result.append(call.message);
    }
    return result;
}

QMessageBox::StandardButton FakeUiServices::showMessage(QWidget *parent, const Message &message)
{
    Call call;
    call.kind = QStringLiteral("message");
    call.parent = parent;
    call.caption = message.title;
    call.text = message.text;
    call.message = message;
    // Recorded before a real box may open, so the call can already be seen while that box waits
    // for a button.
    calls.append(call);
    if (realMessages)
        return UiServices::showMessage(parent, message);
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    return defaultAnswer(message);
}

void FakeUiServices::record(const QString &kind, QWidget *parent, const QString &caption,
                            const QString &dir, const QString &filter)
{
    Call call;
    call.kind = kind;
    call.parent = parent;
    call.caption = caption;
    call.dir = dir;
    call.filter = filter;
    calls.append(call);
}

// The three dialogs that use this share one list: after existingDirectory has taken the first
// answer, openFileName gets the second. An empty string stands for a cancelled dialog.
QString FakeUiServices::fileAnswer(const QString &kind, QWidget *parent, const QString &caption,
                                   const QString &dir, const QString &filter)
{
    record(kind, parent, caption, dir, filter);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString FakeUiServices::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter)
{
    return fileAnswer(QStringLiteral("openFileName"), parent, caption, dir, filter);
}

QStringList FakeUiServices::openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                          const QString &filter)
{
    record(QStringLiteral("openFileNames"), parent, caption, dir, filter);
    return fileListAnswers.isEmpty() ? QStringList() : fileListAnswers.takeFirst();
}

QString FakeUiServices::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter)
{
    return fileAnswer(QStringLiteral("saveFileName"), parent, caption, dir, filter);
}

QString FakeUiServices::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    return fileAnswer(QStringLiteral("existingDirectory"), parent, caption, dir, QString());
}

QColor FakeUiServices::color(QWidget *parent, const QColor &initial, const QString &title)
{
    record(QStringLiteral("color"), parent, title, QString(), QString());
    // Completes the entry record() has just appended, so nothing may be added to calls in between.
    // The colour is kept as #AARRGGBB, transparency included.
    calls.last().text = initial.name(QColor::HexArgb);
    // An invalid colour stands for a cancelled dialog.
    return colorAnswers.isEmpty() ? QColor() : colorAnswers.takeFirst();
}

QFont FakeUiServices::font(QWidget *parent, const QFont &initial, const QString &title, bool *accepted)
{
    record(QStringLiteral("font"), parent, title, QString(), QString());
    calls.last().text = initial.toString();
    // Decided before takeFirst() shortens the list, so that accepted and the returned font agree
    // even for the last answer.
    const bool answered = !fontAnswers.isEmpty();
    if (accepted)
        *accepted = answered;
    return answered ? fontAnswers.takeFirst() : initial;
}

bool FakeUiServices::openUrl(const QUrl &url)
{
    record(QStringLiteral("openUrl"), nullptr, QString(), url.toString(), QString());
    return openUrlResult;
}
