// Runs the steps of the engine's long procedures one by one: a failing step is skipped and recorded.
#pragma once

#include <QString>

#include <exception>
#include <utility>

// What one procedure run recorded; the procedure reports it once, where the game reports it.
struct failure_record {
    int count = 0;
    QString first_step;   // name of the first step that failed
    QString first_reason; // its error text

    bool any() const { return count > 0; }
    void record(const char* step, const char* reason);
    void clear() { *this = failure_record{}; }
};

// Runs one step; an exception skips the rest of the step and is recorded.
template <typename Step> void guarded(failure_record& log, const char* name, Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
    } catch (const std::exception& e) {
        log.record(name, e.what());
    } catch (...) {
        log.record(name, "unknown error");
    }
}

// One statement of a button's handler: a failure skips only that statement, and nothing is kept of it.
template <typename Step> void guarded_statement(Step&& step) noexcept {
    failure_record ignored;
    guarded(ignored, "statement", std::forward<Step>(step));
}

// Evaluates a test of a step; a test that fails to evaluate counts as false (and is recorded), so the
// branch it guards never runs on an error.
template <typename Test> bool guarded_test(failure_record& log, const char* name, Test&& test) noexcept {
    try {
        return bool(std::forward<Test>(test)());
    } catch (const std::exception& e) {
        log.record(name, e.what());
    } catch (...) {
        log.record(name, "unknown error");
    }
    return false;
}
