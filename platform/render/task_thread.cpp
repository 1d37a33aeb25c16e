// The ordered task thread of the raster canvas.
#include "render/task_thread.h"

#include <system_error>
#include <utility>

namespace mdlx::render {

TaskThread::TaskThread(bool threaded, std::size_t weightLimit) : limit_(weightLimit) {
    if (!threaded) return;
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
        // No thread to be had: the tasks run inline.
    }
}

TaskThread::~TaskThread() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void TaskThread::post(std::function<void()> task, std::size_t weight) {
    if (!thread_.joinable()) {
        task();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // A task heavier than the limit alone still goes, once the others have run.
    changed_.wait(lock, [&] { return pending_ == 0 || pending_ + weight <= limit_; });
    tasks_.emplace_back(std::move(task), weight);
    pending_ += weight;
    lock.unlock();
    changed_.notify_all();
}

void TaskThread::drain() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return tasks_.empty() && !running_; });
}

void TaskThread::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopped, and nothing left
        auto [task, weight] = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        task();
        task = nullptr;  // what it held goes before the poster is told
        lock.lock();
        running_ = false;
        pending_ -= weight;
        changed_.notify_all();
    }
}

}  // namespace mdlx::render
