// A machine with less memory than a task needs at once, as `ulimit -v` or a
// container's limit gives it: the test function runs again, alone, in a
// process of its own, which limits its own address space once it has set up
// what it needs. Nothing outside that process sees the limit.
//
//     void TestX::shortOfMemory()
//     {
//         if (!TestSupport::AddressSpaceLimit::inLimitedRun()) {
//             TestSupport::AddressSpaceLimit::runAgainLimited("shortOfMemory");
//             return;
//         }
//         ... set up ...
//         {
//             const TestSupport::AddressSpaceLimit limit(64 << 20);
//             QVERIFY2(limit.isSet(), qPrintable(limit.error()));
//             ... the task, nothing checked ...
//         }
//         ... check what it did ...
//     }
#pragma once

#include <QString>

#include <sys/resource.h>

namespace TestSupport {

class AddressSpaceLimit
{
public:
    // In the limited run only: limits the address space to what the process
    // holds now and room more, for as long as this lives.
    explicit AddressSpaceLimit(qint64 room);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

    bool isSet() const { return m_set; }
    QString error() const { return m_error; }

    // The bytes of address space the process holds.
    static qint64 held();

    // Whether this process is the run under a limit.
    static bool inLimitedRun();
    // Runs the test function of this executable again in a process of its
    // own (the current row of its table alone), its output this process's,
    // and fails the current test when that run fails. Under
    // AddressSanitizer, which ends a process short of room for its own
    // mappings, it skips the current test, saying why.
    static void runAgainLimited(const char *testFunction);

private:
    rlimit m_previous{};
    bool m_set = false;
    QString m_error;
};

} // namespace TestSupport
