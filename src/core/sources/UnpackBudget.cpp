/*
 * Finds the job on the calling thread through a thread-local pointer, so the static charge,
 * tryCharge and refund reach its budget without being handed one. A Job puts back the job that was
 * current before it when it goes, so jobs on one thread end in reverse order. used_ and held_
 * change only under the budget's mutex, and each give-back wakes every waiting charge to test fits
 * again.
 */
#include "core/sources/UnpackBudget.h"

#include "core/sources/Archives.h"

#include <algorithm>

namespace pxw {
namespace {

thread_local UnpackBudget::Job* currentJob = nullptr;

}  // namespace

UnpackBudget::Job::Job(UnpackBudget& budget) : budget_(budget), outer_(currentJob) { currentJob = this; }

UnpackBudget::Job::~Job()
{
    // Restored before the early return, so a job that held nothing still leaves the thread's outer
    // job current.
    currentJob = outer_;
    if (held_ == 0)
        return;
    {
        const std::lock_guard lock(budget_.mutex_);
        budget_.used_ -= held_;
    }
    budget_.released_.notify_all();
}

bool UnpackBudget::fits(const Job& job, std::size_t bytes) const
{
    if (job.held_ > 0 || used_ == 0)
        return true;  // nested, or nothing else held
    // Comparing against capacity minus bytes keeps the sum from overflowing: with capacity 100 and
    // 60 used, a fresh job's charge of 50 waits, since 60 > 50.
    return bytes <= capacity_ && used_ <= capacity_ - bytes;
}

void UnpackBudget::charge(std::size_t bytes)
{
    Job* job = currentJob;
    if (job == nullptr || bytes == 0)
        return;
    UnpackBudget& budget = job->budget_;
    std::unique_lock lock(budget.mutex_);
    budget.released_.wait(lock, [&] { return budget.fits(*job, bytes); });
    job->held_ += bytes;
    budget.used_ += bytes;
}

bool UnpackBudget::tryCharge(std::size_t bytes)
{
    Job* job = currentJob;
    if (job == nullptr || bytes == 0)
        return true;
    UnpackBudget& budget = job->budget_;
    const std::lock_guard lock(budget.mutex_);
    if (!budget.fits(*job, bytes))
        return false;
    job->held_ += bytes;
    budget.used_ += bytes;
    return true;
}

void UnpackBudget::refund(std::size_t bytes)
{
    Job* job = currentJob;
    if (job == nullptr)
        return;
    UnpackBudget& budget = job->budget_;
    {
        const std::lock_guard lock(budget.mutex_);
        // Clamped so that refunding more than this job holds cannot take used_ below the other
        // jobs' share.
        bytes = std::min(bytes, job->held_);
        job->held_ -= bytes;
        budget.used_ -= bytes;
    }
    budget.released_.notify_all();
}

std::size_t UnpackBudget::used() const
{
    const std::lock_guard lock(mutex_);
    return used_;
}

UnpackBudget& sharedUnpackBudget()
{
    static UnpackBudget budget(2 * kUnpackedByteLimit);
    return budget;
}

}  // namespace pxw
