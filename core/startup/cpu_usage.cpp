// The processor-usage counter over the platform's process times.
#include "core/startup/cpu_usage.h"

#include "platform/clock.h"
#include "platform/process.h"

#include <algorithm>

namespace kelm {

std::unique_ptr<TCPUUsageData> wsCreateUsageCounter(int32_t pid) {
    uint64_t kernel = 0, user = 0;
    if (!platform::ProcessExists(pid) || !platform::GetProcessTimes(pid, kernel, user))
        return nullptr;
    auto counter = std::make_unique<TCPUUsageData>();
    counter->PID = pid;
    counter->Handle = pid;
    counter->oldKernel = kernel;
    counter->oldUser = user;
    counter->LastUpdateTime = platform::GetTickCount();
    counter->CoreCount =
        static_cast<uint8_t>(std::clamp(platform::GetProcessorCount(), int32_t{1}, int32_t{255}));
    return counter;
}

void wsDestroyUsageCounter(std::unique_ptr<TCPUUsageData>& counter) {
    counter.reset();
}

float wsGetCpuUsage(TCPUUsageData* counter, uint32_t now) {
    if (!counter) return 0;
    const float cores = counter->CoreCount ? counter->CoreCount : 1;
    uint32_t elapsed = now - counter->LastUpdateTime; // unsigned: survives the tick wrap
    if (elapsed < wsMinMeasurementInterval) return counter->LastUsage / cores;
    uint64_t kernel = 0, user = 0;
    if (platform::GetProcessTimes(counter->PID, kernel, user)) {
        // Times can only grow; a smaller reading (another process under a reused id) counts 0.
        uint64_t total = kernel + user;
        uint64_t old = counter->oldKernel + counter->oldUser;
        uint64_t used = total > old ? total - old : 0;
        // 100-ns units per ms is 10000; percent is that over 100.
        counter->LastUsage = static_cast<float>(static_cast<double>(used) / elapsed / 100.0);
        counter->oldKernel = kernel;
        counter->oldUser = user;
        counter->LastUpdateTime = now;
    }
    return counter->LastUsage / cores;
}

float wsGetCpuUsage(TCPUUsageData* counter) {
    return wsGetCpuUsage(counter, platform::GetTickCount());
}

} // namespace kelm
