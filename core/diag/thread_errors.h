// Errors of worker threads. A worker thread never lets an exception escape: it leaves the text
// in its slot, and the main message loop raises it there as an exception with the thread's
// prefix (so strict mode, the crash report and the shutdown see it on the main thread).
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

class TThreadErrorText {
public:
    void Set(const std::string& text);
    // The pending text, which is then cleared; none when nothing is pending.
    std::optional<std::string> Take();
    std::optional<std::string> Peek() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> text_;
};

struct TThreadErrorSlot {
    std::string name;   // as the crash report names the source, e.g. "Sound thread"
    std::string prefix; // e.g. "Sound thread error:  "
    TThreadErrorText* slot;
};

// Every slot the message loop checks, in the order they were registered.
std::vector<TThreadErrorSlot>& ThreadErrorSlots();
void RegisterThreadErrorSlot(const std::string& name, const std::string& prefix,
                             TThreadErrorText* slot);
// Raises the first pending error as an Exception of prefix + text.
void RaisePendingThreadErrors();

} // namespace kelm
