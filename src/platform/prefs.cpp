// The preference store's typed reads and writes over an in-memory copy; each change is handed to
// the back end (the SQLite file, the page's storage) before the call returns.
#include "platform/prefs.h"

#include <unordered_map>

namespace rf {

struct Prefs::Impl {
    std::unordered_map<std::string, PrefValue> values;  // every readable key; the back end agrees
    std::unique_ptr<PrefsBackend> backend;               // null for an in-memory store

    void set(const std::string& key, PrefValue value) {
        if (backend) backend->save(key, value);
        values.insert_or_assign(key, std::move(value));
    }

    template <typename T>
    const T* find(const std::string& key) const {
        const auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::~Prefs() = default;

std::unique_ptr<Prefs> Prefs::openInMemory() {
    return std::unique_ptr<Prefs>(new Prefs(std::make_unique<Impl>()));
}

std::unique_ptr<Prefs> Prefs::openWith(std::unordered_map<std::string, PrefValue> loaded,
                                       std::unique_ptr<PrefsBackend> backend) {
    auto impl = std::make_unique<Impl>();
    impl->values = std::move(loaded);
    impl->backend = std::move(backend);
    return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

int Prefs::getInt(const std::string& key, int def) const {
    const int* v = impl_->find<int>(key);
    return v ? *v : def;
}

float Prefs::getFloat(const std::string& key, float def) const {
    const float* v = impl_->find<float>(key);
    return v ? *v : def;
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
    const std::string* v = impl_->find<std::string>(key);
    return v ? *v : def;
}

void Prefs::setInt(const std::string& key, int value) {
    impl_->set(key, PrefValue(std::in_place_index<0>, value));
}

void Prefs::setFloat(const std::string& key, float value) {
    impl_->set(key, PrefValue(std::in_place_index<1>, value));
}

void Prefs::setString(const std::string& key, const std::string& value) {
    impl_->set(key, PrefValue(std::in_place_index<2>, value));
}

bool Prefs::hasKey(const std::string& key) const {
    return impl_->values.count(key) != 0;
}

void Prefs::deleteKey(const std::string& key) {
    if (impl_->backend) impl_->backend->remove(key);
    impl_->values.erase(key);
}

void Prefs::deleteAll() {
    if (impl_->backend) impl_->backend->removeAll();
    impl_->values.clear();
}

size_t Prefs::size() const {
    return impl_->values.size();
}

bool Prefs::isPersistent() const {
    return impl_->backend != nullptr;
}

namespace {
std::unique_ptr<Prefs>& currentSlot() {
    static std::unique_ptr<Prefs> slot;
    return slot;
}
}  // namespace

Prefs& Prefs::current() {
    auto& slot = currentSlot();
    if (!slot) slot = openInMemory();
    return *slot;
}

void Prefs::setCurrent(std::unique_ptr<Prefs> prefs) {
    currentSlot() = std::move(prefs);
}

}  // namespace rf
