// The processor-usage counter of a process: the share of one processor's time the process used
// since the last measurement, divided by the number of processors. The frame-rate display shows
// it. Measurements closer together than wsMinMeasurementInterval repeat the last value.
#pragma once

#include <cstdint>
#include <memory>

namespace kelm {

constexpr uint32_t wsMinMeasurementInterval = 250; // ms

struct TCPUUsageData {
    int32_t PID = 0;
    int32_t Handle = 0;   // the process id again: Linux needs no open handle
    uint64_t oldUser = 0; // process times at the last update, 100-ns units
    uint64_t oldKernel = 0;
    uint32_t LastUpdateTime = 0; // tick count in ms
    float LastUsage = 0;         // percent of one processor
    int32_t Tag = 0;
    uint8_t CoreCount = 1;
};

// Null when the process does not exist or its times cannot be read.
std::unique_ptr<TCPUUsageData> wsCreateUsageCounter(int32_t pid);
void wsDestroyUsageCounter(std::unique_ptr<TCPUUsageData>& counter);
// Usage in percent over all processors. now is the tick count of the call.
float wsGetCpuUsage(TCPUUsageData* counter, uint32_t now);
float wsGetCpuUsage(TCPUUsageData* counter);

} // namespace kelm
