// The getting-started page, built into the program, in a fixed-size web
// view dialog that the start page runs.
#pragma once

#include <QDialog>


class HelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HelpDialog(QWidget *parent = nullptr);
    ~HelpDialog() override;

    // The web engine's view (a QWebEngineView), or a view that says why the
    // engine could not be loaded.
    QWidget *webView() const { return m_webView; }

private:
    QWidget *m_webView = nullptr;
};
