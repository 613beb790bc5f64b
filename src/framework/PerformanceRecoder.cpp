/*
 * Collects section times by label and logs the slow ones. A PerformanceSection calls SetStart when
 * built and SetEnd when destroyed, and a label that SetStart already finds recorded closes the
 * previous frame.
 */
#include "framework/PerformanceRecoder.h"

#include "framework/Debug.h"
#include "platform/statics.h"

namespace rf {

std::map<std::string, int64_t> PerformanceRecoder::_datas;
RF_STATIC_RESET(PerformanceRecoder::resetStatics)

void PerformanceRecoder::SetStart(const std::string& label) {
    if (_datas.find(label) == _datas.end()) {
        _datas[label] = 0;
        return;
    }
    reportToLog();
    // This wipes the current label as well; it returns when its SetEnd stores a time, which lets
    // the next frame's SetStart recognise it.
    _datas.clear();
}

void PerformanceRecoder::SetEnd(const std::string& label, int64_t mills) {
    _datas[label] = mills;
}

void PerformanceRecoder::reportToLog() {
    for (const auto& [label, mills] : _datas) {
        if (mills >= kSlowMillis) Debug::Log("<" + label + "> : " + std::to_string(mills) + " ms");
    }
}

PerformanceSection::PerformanceSection(std::string label) : label_(std::move(label)) {
    PerformanceRecoder::SetStart(label_);
    // Started after SetStart so the report of the previous frame is not charged to this one.
    begin_ = std::chrono::steady_clock::now();
}

PerformanceSection::~PerformanceSection() {
    auto elapsed = std::chrono::steady_clock::now() - begin_;
    // The cast drops fractions, so 49.9 ms is stored as 49 and stays unreported.
    PerformanceRecoder::SetEnd(
        label_, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace rf
