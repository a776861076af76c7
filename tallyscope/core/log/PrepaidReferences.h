// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

// Hands out many QStrings that share one piece of string data without an
// atomic operation on its reference count for each: references are taken
// in batches, and those not handed out are given back by release(). Until
// then the count is above the number of owners, which at most makes an
// owner copy the data before changing it, as it would when shared.
class PrepaidReferences {
public:
    PrepaidReferences() = default;
    PrepaidReferences(PrepaidReferences&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr))
        , m_left(std::exchange(other.m_left, 0)) {}
    PrepaidReferences& operator=(PrepaidReferences&&) = delete;
    ~PrepaidReferences() { release(); }

    // A QString of `size` units from `begin` on, within data. Data must
    // stay the same until release(), and keep a reference of its own.
    QString share(QString::DataPointer& data, char16_t* begin, qsizetype size) {
        QTypedArrayData<char16_t>* header = data.d_ptr();
        if (!header)
            return QString(reinterpret_cast<const QChar*>(begin), size);
        m_data = header;
        if (m_left == 0) {
            header->ref_.fetchAndAddRelaxed(kBatch);
            m_left = kBatch;
        }
        --m_left;
        return QString(QString::DataPointer(header, begin, size));
    }
    // Gives back the references not handed out; the data's own reference
    // keeps it meanwhile.
    void release() {
        if (m_data && m_left > 0)
            m_data->ref_.fetchAndSubOrdered(m_left);
        m_data = nullptr;
        m_left = 0;
    }

private:
    static constexpr int kBatch = 1 << 16;
    QTypedArrayData<char16_t>* m_data = nullptr;
    int m_left = 0;
};
