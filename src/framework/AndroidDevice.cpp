/*
 * Looks a device up in a small table of slow models, folding the manufacturer to lower case before
 * the search.
 */
#include "framework/AndroidDevice.h"

#include <algorithm>

namespace rf {

// Keys must be lower case, because the lookup folds its argument first: "LGE" is searched as
// "lge", so a key spelled "LGE" would never match.
const std::map<std::string, std::vector<std::string>>
    AndroidDevice::_lowPerformanceDeviceModelList = {
        {"meizu", {"魅族 M5 Note", "M463C"}},
        {"lge", {"Nexus 5X"}},
};

bool AndroidDevice::checkLowPerformanceDevice(const std::string& manufacturer,
                                              const std::string& model) {
    // Manufacturer names are ASCII; lower-casing byte by byte leaves any other text alone.
    std::string key = manufacturer;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    auto it = _lowPerformanceDeviceModelList.find(key);
    if (it == _lowPerformanceDeviceModelList.end()) return false;
    return std::find(it->second.begin(), it->second.end(), model) != it->second.end();
}

}  // namespace rf
