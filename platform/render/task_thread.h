// A thread that runs tasks one after another in the order they were posted: the raster
// canvas hands cairo its drawing this way, so that scan conversion runs on a second core
// while the walk over the drawing goes on. Since the tasks run in the order posted, what
// they make is the same whether they run on the thread or inline.
//
// Tasks are weighed (points to draw): a poster waits while the tasks not yet run weigh more
// than the limit, which bounds the memory they hold. A task must not post.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace mdlx::render {

class TaskThread {
public:
    // With `threaded` false (or when no thread can be started) every task runs inline, in
    // post.
    TaskThread(bool threaded, std::size_t weightLimit);
    // Runs what is still posted, then ends the thread.
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    void post(std::function<void()> task, std::size_t weight);
    // Returns once every task posted so far has run.
    void drain();
    bool threaded() const { return thread_.joinable(); }

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::function<void()>, std::size_t>> tasks_;
    std::size_t pending_ = 0;  // weight of the tasks posted and not yet finished
    std::size_t limit_;
    bool running_ = false;  // a task is being run
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace mdlx::render
