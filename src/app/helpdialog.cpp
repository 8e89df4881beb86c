#include "app/helpdialog.h"

#include "widgets/webengine.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>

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

    QString error;
    WebEngine *engine = WebEngine::instance(&error);
    if (engine) {
        m_webView = engine->createView(this);
    } else {
        m_webView = WebEngine::reasonView(error, this);
    }
    m_webView->setObjectName(QStringLiteral("webView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    if (engine) {
        engine->load(m_webView, QUrl(QStringLiteral("about:blank")));
        // A translation may name a page of its own.
        engine->load(m_webView, QUrl(QCoreApplication::translate("HelpDialog", "qrc:///Html/start.html")));
    }
    m_webView->show();
}

HelpDialog::~HelpDialog() = default;
