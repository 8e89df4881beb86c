// A reference to a record (panorama, map, ...) that the author may delete
// while the holder still keeps it. Once the record is gone the pointer reads
// as null, as a QPointer does for an object.
#pragma once

#include <memory>

template <typename Record>
class RecordPointer
{
public:
    RecordPointer() = default;
    RecordPointer(Record *record)   // NOLINT: converts like a plain pointer
        : m_record(record)
    {
        if (record)
            m_lifetime = record->lifetime();
    }

    Record *get() const { return m_lifetime.expired() ? nullptr : m_record; }
    Record *operator->() const { return get(); }
    Record &operator*() const { return *get(); }
    operator Record *() const { return get(); }   // NOLINT

private:
    Record *m_record = nullptr;
    std::weak_ptr<const void> m_lifetime;
};
