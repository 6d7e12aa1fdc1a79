/*
 * Entries live in a vector searched linearly with a case-insensitive key compare. Writing removes
 * a key whose value matches its default, so the bag keeps only the values that differ.
 */
#include "platform/controls/PropertyBag.h"

#include <algorithm>

namespace vt {

std::vector<PropertyBag::Entry>::iterator PropertyBag::find(const QString& key)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

std::vector<PropertyBag::Entry>::const_iterator PropertyBag::find(const QString& key) const
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

PropertyValue PropertyBag::ReadProperty(const QString& key, const PropertyValue& defaultValue) const
{
    const auto it = find(key);
    return it == m_entries.end() ? defaultValue : it->value;
}

void PropertyBag::WriteProperty(const QString& key, const PropertyValue& value,
                                const std::optional<PropertyValue>& defaultValue)
{
    const auto it = find(key);
    // For example, writing int32 0 with default int16 0 counts as the default (sameAs compares
    // numbers by value), so any stored entry is erased.
    if (defaultValue && value.sameAs(*defaultValue)) {
        if (it != m_entries.end())
            m_entries.erase(it);
        return;
    }
    // Overwriting in place keeps the key's first spelling and position.
    if (it != m_entries.end())
        it->value = value;
    else
        m_entries.push_back({key, value});
}

bool PropertyBag::contains(const QString& key) const
{
    return find(key) != m_entries.end();
}

} // namespace vt
