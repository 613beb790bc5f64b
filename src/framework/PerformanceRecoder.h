// The frame-section timer. Each timed class (mc, Base, UI, MainCamera) records how many whole
// milliseconds its frame step took under its own class name; sections of 50 ms or more are
// logged once, when the next frame's first timed section starts, and then forgotten.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace rf {

class PerformanceRecoder {
  public:
    // Marks the start of a section. The first time a label is seen it is only recorded; seeing it
    // again means a new frame has begun, so the last frame's slow sections are reported and the
    // record starts afresh.
    static void SetStart(const std::string& label);
    static void SetEnd(const std::string& label, int64_t mills);
    // Logs every section of 50 ms or more as "<label> : N ms".
    static void reportToLog();

    static const std::map<std::string, int64_t>& datas() { return _datas; }
    static void clear() { _datas.clear(); }
    static void resetStatics() { _datas.clear(); }

    static constexpr int64_t kSlowMillis = 50;

  private:
    static std::map<std::string, int64_t> _datas;  // label -> milliseconds of its last run
};

// Times one frame step: SetStart on construction, SetEnd with the elapsed whole milliseconds
// (steady clock) on destruction. Put one at the top of the step: PerformanceSection s{"mc"};
class PerformanceSection {
  public:
    explicit PerformanceSection(std::string label);
    ~PerformanceSection();
    PerformanceSection(const PerformanceSection&) = delete;
    PerformanceSection& operator=(const PerformanceSection&) = delete;

  private:
    std::string label_;
    std::chrono::steady_clock::time_point begin_;
};

}  // namespace rf
