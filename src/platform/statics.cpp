/*
 * Keeps reset functions in a function-local list, usable at any point of static initialisation,
 * and runs them in registration order.
 */
#include "platform/statics.h"

#include <vector>

namespace rf {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void Statics::registerReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void Statics::resetAll() {
    for (auto& r : resets())
        r();
}

}  // namespace rf
