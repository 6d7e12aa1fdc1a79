#pragma once

#include "platform/controls/PropertyValue.h"

#include <QString>

#include <optional>
#include <vector>

namespace vt {

// The host's store of a control's design-time properties: typed values by key, keys compared
// without regard to case ("Forecolor" finds "forecolor"). Entries keep the order in which they were
// first stored.
class PropertyBag {
public:
    struct Entry {
        QString key;
        PropertyValue value;
    };

    // The stored value, or `defaultValue` when the key is absent.
    PropertyValue ReadProperty(const QString& key, const PropertyValue& defaultValue = {}) const;
    // Stores the value unless it equals the default (PropertyValue::sameAs), in which case any value
    // stored before under the key is removed, so the bag reads back the default. Without a default
    // the value is always stored. A stored key keeps its place and its first spelling.
    void WriteProperty(const QString& key, const PropertyValue& value,
                       const std::optional<PropertyValue>& defaultValue = std::nullopt);

    // Stores a key the caller knows is not in the bag yet, without looking for it: a reader that
    // checks the keys itself fills a bag in time linear in its size.
    void appendNew(const QString& key, const PropertyValue& value) { m_entries.push_back({key, value}); }

    bool contains(const QString& key) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.empty(); }

private:
    std::vector<Entry>::iterator find(const QString& key);
    std::vector<Entry>::const_iterator find(const QString& key) const;

    std::vector<Entry> m_entries;
};

} // namespace vt
