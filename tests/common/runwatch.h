// Times the turns of the window's thread's event loop while a command runs
// (the longest stretch without one, and the whole run), and follows the
// progress dialog that the run shows, or would show.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <functional>

class RunWatch : public QObject
{
public:
    // act is asked on every turn and may act on the run's dialog (null
    // until there is one); it returns true once it acted.
    explicit RunWatch(std::function<bool(QProgressDialog *)> act = {})
        : m_act(std::move(act))
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &RunWatch::turn);
    }

    void run(const std::function<void()> &command)
    {
        // Progress dialogs of other work (the web map's) stand by, hidden.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows)
            m_before << window;
        m_clock.start();
        m_last = 0;
        m_timer.start();
        command();
        end();
    }

    // The run is over as the author sees it once the widget is hidden (the
    // window went): what the command does after that is not timed.
    void endWhenHidden(QWidget *widget) { widget->installEventFilter(this); }

    // Whether each value is above the one before.
    static bool rising(const QList<int> &values)
    {
        for (int i = 1; i < values.size(); ++i) {
            if (values.at(i) <= values.at(i - 1))
                return false;
        }
        return true;
    }

    qint64 longest = 0;
    qint64 whole = 0;
    QList<int> values;
    bool acted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            end();
        }
        return false;
    }

private:
    // The run's last turn: what follows is not timed.
    void end()
    {
        if (!m_timer.isActive())
            return;
        turn();
        m_timer.stop();
        whole = m_clock.elapsed();
    }

    void turn()
    {
        const qint64 now = m_clock.elapsed();
        longest = qMax(longest, now - m_last);
        m_last = now;
        if (!m_dialog) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                auto *dialog = qobject_cast<QProgressDialog *>(window);
                if (dialog && !m_before.contains(window)) {
                    m_dialog = dialog;
                    connect(dialog->findChild<QProgressBar *>(), &QProgressBar::valueChanged, this,
                            [this](int value) {
                                if (value >= 0)
                                    values << value;
                            });
                }
            }
        }
        if (!acted && m_act)
            acted = m_act(m_dialog);
    }

    std::function<bool(QProgressDialog *)> m_act;
    QPointer<QProgressDialog> m_dialog;
    QList<QPointer<QWidget>> m_before;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};
