// Whether the project as it stands would be saved as other bytes than the
// ones given. The project is written a part at a time straight into a
// comparison with them, so that the check of a large project can be spread
// over several turns of the event loop, and it stops at the first byte that
// differs.
#pragma once

#include "projectfile/projectserializer.h"

#include <QByteArray>

#include <chrono>
#include <memory>

class LxDocument;

class ModifiedCheck
{
public:
    // The document must outlive the check.
    ModifiedCheck(LxDocument *document, const QByteArray &saved);
    ~ModifiedCheck();

    ModifiedCheck(const ModifiedCheck &) = delete;
    ModifiedCheck &operator=(const ModifiedCheck &) = delete;

    // Writes parts of the project until the comparison is decided or the
    // time is up, at least one part a call; true once it is decided.
    bool step(std::chrono::milliseconds budget);
    // Steps to the end at once.
    void finish();
    bool isDecided() const { return m_decided; }
    // Once decided: whether the project differs from the saved bytes.
    bool differs() const;

private:
    class Comparison;

    std::unique_ptr<Comparison> m_comparison;
    ProjectSerializer m_serializer;
    bool m_decided = false;
};
