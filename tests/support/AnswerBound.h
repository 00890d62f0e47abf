#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// A call that must answer at once, whatever its arguments: a watch thread
// ends the test program with a failure naming the call when it has not come
// back within the bound. A call that never returns cannot fail a test from
// the thread it runs on, so the watch ends the program.
class TAnswerBound {
public:
    explicit TAnswerBound(std::chrono::seconds bound)
        : bound_(bound), watch_([this] { Watch(); }) {}
    ~TAnswerBound() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
        watch_.join();
    }
    TAnswerBound(const TAnswerBound&) = delete;
    TAnswerBound& operator=(const TAnswerBound&) = delete;

    // Runs `call`, named `what` in the failure, under the bound.
    template <class Call> auto operator()(const std::string& what, Call&& call) {
        Begin(what);
        struct TEnd {
            TAnswerBound* bound;
            ~TEnd() { bound->End(); }
        } end{this};
        return call();
    }

private:
    void Begin(const std::string& what) {
        const std::lock_guard<std::mutex> lock(mutex_);
        what_ = what;
        ++call_;
        running_ = true;
        changed_.notify_all();
    }
    void End() {
        const std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        changed_.notify_all();
    }
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ended_) {
            if (!running_) {
                changed_.wait(lock);
                continue;
            }
            const unsigned long call = call_;
            if (!changed_.wait_for(lock, bound_,
                                   [&] { return ended_ || !running_ || call_ != call; })) {
                std::fprintf(stderr, "FAIL: %s did not answer within %lld seconds\n", what_.c_str(),
                             static_cast<long long>(bound_.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::chrono::seconds bound_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string what_;
    unsigned long call_ = 0;
    bool running_ = false;
    bool ended_ = false;
    std::thread watch_;
};
