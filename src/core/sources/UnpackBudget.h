// A bound on the bytes unpacked at once by several threads (pixwell-convert
// -j): each job converts inside an UnpackBudget::Job, and the readers of ZIP
// members and compressed files charge the bytes they are about to unpack to
// the budget of the job on their thread before they allocate them. A charge
// that does not fit beside what the other jobs hold waits until they give
// theirs back at the end of their job; so with one budget shared by N jobs
// the unpacked bytes held at once stay near the budget's capacity instead of
// N times the per-member limit.
//
// A job that already holds part of the budget is never made to wait (it
// would wait for itself when a member unpacks a compressed file inside it):
// such a nested charge is granted at once and may pass the capacity by what
// that job unpacks inside its first charge. A charge larger than the whole
// capacity waits until no other job holds anything.
//
// Without a job on the thread (the viewer, a single conversion) a charge
// does nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace pxw {

class UnpackBudget {
public:
    explicit UnpackBudget(std::size_t capacity) : capacity_(capacity) {}
    UnpackBudget(const UnpackBudget&) = delete;
    UnpackBudget& operator=(const UnpackBudget&) = delete;

    // The bytes charged by a job on the thread that constructed it, given
    // back when it goes. One job a thread at a time.
    class Job {
    public:
        explicit Job(UnpackBudget& budget);
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        // The bytes this job holds.
        std::size_t held() const { return held_; }

    private:
        friend class UnpackBudget;
        UnpackBudget& budget_;
        std::size_t held_ = 0;
        Job* outer_ = nullptr;
    };

    // Charges bytes to the job on the calling thread, waiting as described
    // above; nothing when the thread has no job.
    static void charge(std::size_t bytes);

    // As charge, but never waits: false (nothing charged) where charge
    // would wait.
    static bool tryCharge(std::size_t bytes);

    // Gives back bytes of what the job on the calling thread holds (a
    // reader that unpacked less than it charged); nothing without a job.
    static void refund(std::size_t bytes);

    // The bytes all jobs hold now.
    std::size_t used() const;

    std::size_t capacity() const { return capacity_; }

private:
    // True when job may take bytes now.
    bool fits(const Job& job, std::size_t bytes) const;

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::size_t used_ = 0;
};

// The budget pixwell-convert's jobs share: twice the per-member unpack limit.
UnpackBudget& sharedUnpackBudget();

}  // namespace pxw
