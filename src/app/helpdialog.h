// The getting-started page, built into the program, in a fixed-size web
// view dialog that the start page runs.
#pragma once

#include <QDialog>

class QWebEngineView;

class HelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HelpDialog(QWidget *parent = nullptr);
    ~HelpDialog() override;

    QWebEngineView *webView() const { return m_webView; }

private:
    QWebEngineView *m_webView = nullptr;
};
