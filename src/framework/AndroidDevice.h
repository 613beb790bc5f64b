// Known low-performance device models, by manufacturer.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rf {

class AndroidDevice {
  public:
    // True when the manufacturer (compared in lower case) is listed and its list holds `model`
    // (compared exactly).
    static bool checkLowPerformanceDevice(const std::string& manufacturer,
                                          const std::string& model);

    // Lower-case manufacturer name -> its low-performance model names.
    static const std::map<std::string, std::vector<std::string>> _lowPerformanceDeviceModelList;
};

}  // namespace rf
