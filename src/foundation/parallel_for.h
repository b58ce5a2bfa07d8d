#pragma once
// Independent pieces of one computation run on several threads: the
// candidate fits of a search step, the permutations of a test. Each piece
// writes only its own results, so the outcome does not depend on the number
// of threads or on the order in which the threads finish.

#include <atomic>
#include <functional>

// The number of threads for such work: the value of the environment
// variable VELTRIX_THREADS when it is a whole number of at least 1 (1 keeps
// everything on the calling thread), else the machine's hardware threads
// (at least 1).
int WorkerThreadCount();

// Runs task(worker, index) once for every index 0 .. count-1 on at most
// `workers` threads (fewer when there are fewer indexes); the calling thread
// is worker 0, so a worker number can select per-thread scratch made before
// the call. Indexes are handed out in increasing order as workers become
// free. Before each index the stop flag (when given) is read: once it is
// set no further index starts, and the call returns false after the running
// ones end. The first exception a task throws stops the handing out too and
// is rethrown on the calling thread after every worker has ended. The other
// workers are threads kept for later calls; a call made while another runs
// (or from within a task) starts threads of its own.
bool ParallelFor(int count, int workers, const std::function<void(int worker, int index)>& task,
                 const std::atomic<bool>* stop = nullptr);
