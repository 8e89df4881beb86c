#include "publish/publishjobs.h"
#include "workwait.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Records how many jobs and how many bytes run at once, and in which order
// the jobs start. A job runs a moment; the first one runs until a second
// has started beside it, or until the wait for that ends, since a busy
// machine may start another thread only after a moment has passed.
struct Watch
{
    std::mutex mutex;
    int running = 0;
    qint64 bytes = 0;
    int mostRunning = 0;
    qint64 mostBytes = 0;
    std::vector<int> started;

    void job(int index, qint64 cost, const std::function<bool()> &heldUntil = {})
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            started.push_back(index);
            ++running;
            bytes += cost;
            mostRunning = std::max(mostRunning, running);
            mostBytes = std::max(mostBytes, bytes);
        }
        const std::function<bool()> held = heldUntil ? heldUntil : [this, index] {
            std::lock_guard<std::mutex> lock(mutex);
            return index != 0 || started.size() > 1;
        };
        const QDeadlineTimer waited(workWaitMs);
        while (!held() && !waited.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        bytes -= cost;
    }
};

} // namespace

class TestPublishJobs : public QObject
{
    Q_OBJECT

private slots:
    void jobsStartInOrderWithinThreadsAndBudget_data();
    void jobsStartInOrderWithinThreadsAndBudget();
    void stoppedJobsNeverStart();
    void jobsRunBoundedAheadOfTheCaller();
    void timedWaitGivesUpWhileTheJobRuns();
    void jobShortOfMemoryBesideOthersRunsAgainAlone();
    void jobShortOfMemoryAloneEndsTheJobs();
};

void TestPublishJobs::jobsStartInOrderWithinThreadsAndBudget_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QList<qint64>>("costs");
    QTest::addColumn<int>("mostRunning");

    QTest::newRow("threads bound") << 3 << qint64(1000) << QList<qint64>(9, 10) << 3;
    QTest::newRow("budget bound") << 8 << qint64(100) << QList<qint64>(9, 40) << 2;
    // One larger than the budget still runs, alone.
    QTest::newRow("one past the budget") << 4 << qint64(100) << QList<qint64>{30, 30, 250, 30, 30, 30} << 3;
}

void TestPublishJobs::jobsStartInOrderWithinThreadsAndBudget()
{
    QFETCH(int, threads);
    QFETCH(qint64, budget);
    QFETCH(QList<qint64>, costs);
    QFETCH(int, mostRunning);

    Watch watch;
    std::vector<int> seen;
    {
        PublishJobs jobs(threads, budget);
        for (int i = 0; i < costs.size(); ++i) {
            const qint64 cost = costs.at(i);
            QCOMPARE(jobs.add(cost, [&watch, i, cost] { watch.job(i, cost); }), i);
        }
        for (int i = 0; i < costs.size(); ++i) {
            jobs.waitFor(i);
            std::lock_guard<std::mutex> lock(watch.mutex);
            seen.push_back(int(watch.started.size()));
        }
    }
    // Every job ran once (jobs taken in order may note their start in
    // another).
    std::vector<int> order(size_t(costs.size()));
    for (int i = 0; i < costs.size(); ++i)
        order[size_t(i)] = i;
    std::sort(watch.started.begin(), watch.started.end());
    QCOMPARE(watch.started, order);
    // Side by side, never more than the bound.
    QVERIFY2(watch.mostRunning >= 2 && watch.mostRunning <= mostRunning, qPrintable(QString::number(watch.mostRunning)));
    const qint64 largest = *std::max_element(costs.cbegin(), costs.cend());
    if (largest > budget)
        QCOMPARE(watch.mostBytes, largest);
    else
        QVERIFY(watch.mostBytes <= budget);
    // Waiting for a job returned only once it had started.
    for (int i = 0; i < costs.size(); ++i)
        QVERIFY(seen[size_t(i)] > i);
}

void TestPublishJobs::stoppedJobsNeverStart()
{
    std::atomic<int> ran{0};
    PublishJobs jobs(1, 100);
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    jobs.add(10, [&] {
        started = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++ran;
    });
    for (int i = 0; i < 5; ++i)
        jobs.add(10, [&] { ++ran; });
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    jobs.stop();
    release = true;
    jobs.waitFor(0);
    // Waiting for a job that will never start does not hang.
    jobs.waitFor(3);
    QCOMPARE(ran.load(), 1);
}

// What finished jobs keep waits for the caller: no job runs more than twice
// the thread count ahead of the one it waits for.
void TestPublishJobs::jobsRunBoundedAheadOfTheCaller()
{
    std::atomic<int> ran{0};
    PublishJobs jobs(2, 100);
    for (int i = 0; i < 12; ++i)
        jobs.add(1, [&] { ++ran; });
    QTRY_COMPARE_WITH_TIMEOUT(ran.load(), 5, workWaitMs);
    QTest::qWait(50);
    QCOMPARE(ran.load(), 5);
    jobs.waitFor(3);
    QTRY_COMPARE_WITH_TIMEOUT(ran.load(), 8, workWaitMs);
    // The last job done; the one before it may still be finishing on the
    // other thread.
    jobs.waitFor(11);
    QTRY_COMPARE_WITH_TIMEOUT(ran.load(), 12, workWaitMs);
}

void TestPublishJobs::timedWaitGivesUpWhileTheJobRuns()
{
    PublishJobs jobs(1, 100);
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    const auto heldJob = [&] {
        ++started;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    jobs.add(10, heldJob);
    QVERIFY(!jobs.waitFor(0, std::chrono::milliseconds(30)));
    release = true;
    QVERIFY(jobs.waitFor(0, std::chrono::seconds(30)));
    // Ended while a job runs: no other starts, and the threads end once it
    // has; a job that never starts is not waited for.
    release = false;
    jobs.add(10, heldJob);
    QTRY_COMPARE_WITH_TIMEOUT(started.load(), 2, workWaitMs);
    jobs.add(10, [&] { ++started; });
    QVERIFY(!jobs.end(std::chrono::milliseconds(30)));
    release = true;
    QVERIFY(jobs.end(std::chrono::seconds(30)));
    QCOMPARE(started.load(), 2);
    QVERIFY(jobs.waitFor(2, std::chrono::milliseconds(0)));
}

// A job that runs out of memory beside others may only have met what they
// held: it runs again once they have ended, with none beside it, and from
// then on fewer run at once. Its result is then had.
void TestPublishJobs::jobShortOfMemoryBesideOthersRunsAgainAlone()
{
    Watch watch;
    std::atomic<int> runsOfTheShortOne{0};
    std::atomic<int> besideItsSecondRun{-1};
    std::atomic<bool> sharedInItsSecondRun{true};
    std::vector<int> atOnceAfterIt;
    {
        PublishJobs jobs(3, 1000);
        for (int i = 0; i < 9; ++i) {
            jobs.add(10, [&, i] {
                if (i == 2) {
                    if (runsOfTheShortOne++ == 0 && PublishJobs::sharesMemory())
                        throw std::bad_alloc();
                    std::lock_guard<std::mutex> lock(watch.mutex);
                    besideItsSecondRun = watch.running;
                    sharedInItsSecondRun = PublishJobs::sharesMemory();
                    return;
                }
                // The two before it run until it has started beside them.
                watch.job(i, 10, [&runsOfTheShortOne, i] { return i > 1 || runsOfTheShortOne > 0; });
            });
        }
        for (int i = 0; i < 9; ++i) {
            jobs.waitFor(i);
            QVERIFY(!jobs.ranOutOfMemory(i));
        }
    }
    QCOMPARE(runsOfTheShortOne.load(), 2);
    QCOMPARE(besideItsSecondRun.load(), 0);
    QVERIFY(!sharedInItsSecondRun);
    // Every other job ran once, several at a time before it failed.
    std::sort(watch.started.begin(), watch.started.end());
    QCOMPARE(watch.started, (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8}));
    QVERIFY2(watch.mostRunning >= 2, qPrintable(QString::number(watch.mostRunning)));
}

// One that runs out of memory alone has no result: the caller is told, and
// no job starts after it, nor is waited for.
void TestPublishJobs::jobShortOfMemoryAloneEndsTheJobs()
{
    std::atomic<int> runs{0};
    std::vector<std::atomic<bool>> ran(12);
    PublishJobs jobs(2, 1000);
    for (int i = 0; i < 12; ++i) {
        jobs.add(10, [&, i] {
            ran[size_t(i)] = true;
            if (i == 1) {
                ++runs;
                throw std::bad_alloc();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    }
    jobs.waitFor(0);
    QVERIFY(!jobs.ranOutOfMemory(0));
    jobs.waitFor(1);
    QVERIFY(jobs.ranOutOfMemory(1));
    QCOMPARE(runs.load(), 2);
    QVERIFY(jobs.waitFor(11, std::chrono::milliseconds(0)));
    QVERIFY(!ran[11]);
}

QTEST_MAIN(TestPublishJobs)
#include "tst_publishjobs.moc"
