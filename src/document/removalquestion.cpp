/*
 * Builds the text of a removal question and asks it through UiServices, with No as the default
 * answer.
 */
#include "document/removalquestion.h"

#include "document/uiservices.h"

#include <QCoreApplication>

QString removalParagraph(const QString &heading, const QStringList &going)
{
    // The join puts dashes only between items, so the first gets its own: "H" with a and b gives
    // "H\n- a\n- b".
    return heading + QStringLiteral("\n- ") + going.join(QStringLiteral("\n- "));
}

bool confirmRemovalOf(const QString &title, const QStringList &paragraphs, bool undoable)
{
    if (paragraphs.isEmpty())
        return true;
    const QString ending = undoable ? QCoreApplication::translate("ListTable", "\n\nRemove it?")
                                    : QCoreApplication::translate("ListTable", "\n\nThis cannot be undone. Remove it?");
    const QString text = paragraphs.join(QStringLiteral("\n\n")) + ending;
    return UiServices::instance().question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
