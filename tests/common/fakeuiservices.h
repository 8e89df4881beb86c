// Stand-in for the program's dialogs in tests: records every call and answers
// from scripted queues, so that headless tests can drive every branch.
#pragma once

#include "document/uiservices.h"

#include <QList>
#include <QUrl>

class FakeUiServices : public UiServices
{
public:
    // One call as the code under test made it.
    struct Call
    {
        QString kind; // "message", "openFileName", "openFileNames", "saveFileName",
                      // "existingDirectory", "color", "font", "openUrl"
        QWidget *parent = nullptr;
        QString caption; // message title or dialog caption
        QString text;    // message text
        QString dir;     // start folder, or the address for "openUrl"
        QString filter;
        Message message; // the whole message for "message"
    };

    // Installs itself for its lifetime and puts the previous services back.
    FakeUiServices();
    ~FakeUiServices() override;

    QList<Call> calls;
    QList<Message> messages() const;

    // Answers, taken from the front. Without a scripted answer a message box
    // returns what Enter presses on the real one (UiServices::defaultAnswer),
    // and every dialog is cancelled; openUrl returns openUrlResult.
    QList<QMessageBox::StandardButton> messageAnswers;
    // Messages shown in the program's real boxes, recorded all the same, and
    // answered by whoever presses a button there; scripted answers are left
    // for later.
    bool realMessages = false;
    QStringList fileAnswers; // openFileName, saveFileName, existingDirectory
    QList<QStringList> fileListAnswers;
    QList<QColor> colorAnswers;
    QList<QFont> fontAnswers;
    bool openUrlResult = true;

    QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
    QColor color(QWidget *parent, const QColor &initial, const QString &title) override;
    QFont font(QWidget *parent, const QFont &initial, const QString &title, bool *accepted) override;
    bool openUrl(const QUrl &url) override;

private:
    void record(const QString &kind, QWidget *parent, const QString &caption, const QString &dir,
                const QString &filter);
    QString fileAnswer(const QString &kind, QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter);

    UiServices *m_previous = nullptr;
};
