#include "app/helpdialog.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

// The getting-started page is compiled into the core library, which as a
// static library needs it registered before first use.
static void initHelpResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    Q_UNUSED(registered);
}

HelpDialog::HelpDialog(QWidget *parent)
    : QDialog(parent)
{
    initHelpResources();
    setObjectName(QStringLiteral("HelpDialog"));
    setFixedSize(750, 650);
    setStyleSheet(QStringLiteral("background-color: rgb(150, 150, 150);"));
    setWindowTitle(tr("Help Reference Document"));

    m_webView = new QWebEngineView(this);
    m_webView->setObjectName(QStringLiteral("webView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    m_webView->setUrl(QUrl(QStringLiteral("about:blank")));

    // A translation may name a page of its own.
    m_webView->load(QUrl(QCoreApplication::translate("HelpDialog", "qrc:///Html/start.html")));
    m_webView->show();
}

HelpDialog::~HelpDialog() = default;
