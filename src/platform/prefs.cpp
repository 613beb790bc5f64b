// The preference store's typed reads and writes over an in-memory copy; each change is handed to
// the back end (the SQLite file, the page's storage) before the call returns.
#include "platform/prefs.h"

#include <algorithm>
#include <utility>

namespace rf {

// Holds the typed values in a map and mirrors each change to an optional back end. Getters look
// only at the map. Setters and deleteKey change the map first and then pass the back end just the
// key, so it must look the value up in that same map, which openWith attaches beforehand. The
// static slot at the end owns the process-wide store that current() returns.
struct Prefs::Impl {
    PrefValues values;  // every readable key; declared first, so the back end goes before it
    // Destroying the SQLite back end can still write keys the file refused earlier, reading their
    // values from the map above.
    std::unique_ptr<PrefsBackend> backend;  // null for an in-memory store
    bool readOnly = false;
    std::string notice;

    void set(const std::string& key, PrefValue value) {
        values.insert_or_assign(key, std::move(value));
        if (backend) backend->persist(key, "save");
    }

    template <typename T>
    const T* find(const std::string& key) const {
        const auto it = values.find(key);
        // get_if gives null for a value of another type, so a key holding "5" as a string makes
        // getInt return its default.
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::~Prefs() = default;

std::unique_ptr<Prefs> Prefs::openInMemory() {
    return std::unique_ptr<Prefs>(new Prefs(std::make_unique<Impl>()));
}

std::unique_ptr<Prefs> Prefs::openWith(PrefsOpened opened) {
    auto impl = std::make_unique<Impl>();
    impl->values = std::move(opened.values);
    impl->backend = std::move(opened.backend);
    impl->readOnly = opened.readOnly;
    impl->notice = std::move(opened.notice);
    // Attach only after the values are moved in. The back end keeps this map's address, which
    // stays valid because later moves pass on the Impl pointer, not the Impl.
    if (impl->backend) impl->backend->attach(impl->values);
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
    // The index names the stored type outright; the SQLite back end writes it plus one, so an int
    // is saved as type 1.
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
    // Erase first: a key missing from the map is what tells the back end to delete its row.
    impl_->values.erase(key);
    if (impl_->backend) impl_->backend->persist(key, "delete");
}

void Prefs::deleteAll() {
    // Runs before the clear because a refused delete needs the old keys to retry one by one.
    if (impl_->backend) impl_->backend->removeAll(impl_->values);
    impl_->values.clear();
}

size_t Prefs::size() const {
    return impl_->values.size();
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) {
        Entry e;
        e.key = key;
        if (const int* i = std::get_if<int>(&value)) {
            e.intValue = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e.type = Entry::Type::Float;
            e.floatValue = *f;
        } else {
            e.type = Entry::Type::String;
            e.stringValue = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    // The map has no defined order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

bool Prefs::isPersistent() const {
    return impl_->backend != nullptr;
}

bool Prefs::isReadOnly() const {
    return impl_->readOnly;
}

std::string Prefs::takeNotice() {
    return std::exchange(impl_->notice, std::string());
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
    // Destroys the previous store, so references obtained from current() earlier become invalid.
    currentSlot() = std::move(prefs);
}

}  // namespace rf
