#include "app/modifiedcheck.h"

#include <QElapsedTimer>
#include <QIODevice>

#include <cstring>

// Takes the written bytes and compares them with the saved ones as they come.
class ModifiedCheck::Comparison : public QIODevice
{
public:
    explicit Comparison(const QByteArray &saved)
        : m_saved(saved)
    {
        open(QIODevice::WriteOnly);
    }

    // True once a byte differs or the text runs past the saved one.
    bool differs() const { return m_differs; }
    // Whether all that was written so far is the whole saved text.
    bool matchesWhole() const { return !m_differs && m_at == m_saved.size(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 length) override
    {
        if (!m_differs) {
            m_differs = length > m_saved.size() - m_at
                || std::memcmp(m_saved.constData() + m_at, data, size_t(length)) != 0;
            m_at += length;
        }
        return length;
    }

private:
    const QByteArray m_saved;
    qint64 m_at = 0;
    bool m_differs = false;
};

ModifiedCheck::ModifiedCheck(LxDocument *document, const QByteArray &saved)
    : m_comparison(std::make_unique<Comparison>(saved))
    , m_serializer(document)
{
    m_serializer.beginWrite(m_comparison.get());
}

ModifiedCheck::~ModifiedCheck()
{
    m_serializer.endWrite();
}

bool ModifiedCheck::step(std::chrono::milliseconds budget)
{
    if (m_decided)
        return true;
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    do {
        more = m_serializer.writeNextPart();
    } while (more && !m_comparison->differs() && clock.elapsed() < budget.count());
    m_decided = !more || m_comparison->differs();
    return m_decided;
}

void ModifiedCheck::finish()
{
    while (!step(std::chrono::hours(1))) {
    }
}

bool ModifiedCheck::differs() const
{
    return !m_comparison->matchesWhole();
}
