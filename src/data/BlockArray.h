/*
 * Keeps a pointer, a size and a capacity, and leaves the memory itself to the platform functions,
 * which are told the block's size in bytes on growing and on release. Every growth passes through
 * przydziel, so data pointers and references to elements hold only until the next one. Assignments
 * work by swapping, so the old block is released by a temporary's destructor.
 */
#pragma once

#include "app/Platform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace kovrel::db {

// A growable array of plain values in one block from platform::duzyBlok. Growing lets the system move the block's
// pages instead of copying the values where it can, so a list of 100,000 rows grows without copying itself over
// and over.
template <typename T> class BlockArray
{
    // The values are copied by memcpy and moved along with their block, without running
    // constructors or destructors.
    static_assert(std::is_trivially_copyable_v<T>);

public:
    BlockArray() = default;
    ~BlockArray() { zwolnij(); }
    BlockArray(const BlockArray& other) { append(other.m_data, other.m_size); }
    BlockArray& operator=(const BlockArray& other)
    {
        if (this != &other) {
            // The copy is finished before this array changes; the swap then hands the old block to
            // kopia, which releases it.
            BlockArray kopia(other);
            swap(kopia);
        }
        return *this;
    }
    BlockArray(BlockArray&& other) noexcept { swap(other); }
    BlockArray& operator=(BlockArray&& other) noexcept
    {
        BlockArray pusta;
        swap(other);
        // After the first swap other holds this array's old block; this one passes it to pusta,
        // which releases it and leaves other empty.
        other.swap(pusta);
        return *this;
    }
    void swap(BlockArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }

    void reserve(std::size_t n)
    {
        // Takes exactly n, without the doubling used by rosnij, and never shrinks.
        if (n > m_capacity)
            przydziel(n);
    }
    void push_back(const T& v)
    {
        if (m_size == m_capacity)
            rosnij(m_size + 1);
        m_data[m_size++] = v;
    }
    void append(const T* p, std::size_t n)
    {
        // Copying an empty array therefore allocates nothing and passes no null pointer to memcpy.
        if (n == 0)
            return;
        if (m_size + n > m_capacity)
            rosnij(m_size + n);
        std::memcpy(static_cast<void*>(m_data + m_size), p, n * sizeof(T));
        m_size += n;
    }
    // New values are value-initialised.
    void resize(std::size_t n)
    {
        // Shrinking changes the size alone and keeps the block.
        if (n > m_capacity)
            rosnij(n);
        for (std::size_t i = m_size; i < n; ++i)
            m_data[i] = T{};
        m_size = n;
    }
    // Unlike std::vector::clear, this gives the memory back, and the capacity starts from 0 again.
    void clear()
    {
        zwolnij();
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

private:
    // Doubling keeps the number of growths small: single pushes give capacities 64, 128, 256,
    // while an append that needs 500 values at capacity 64 gets 500.
    void rosnij(std::size_t n) { przydziel(std::max({n, 2 * m_capacity, std::size_t(64)})); }
    void przydziel(std::size_t n)
    {
        m_data = static_cast<T*>(platform::powiekszDuzyBlok(m_data, m_capacity * sizeof(T), n * sizeof(T)));
        m_capacity = n;
    }
    void zwolnij()
    {
        // The size passed is that of the whole block, so it is counted from the capacity and not
        // from the values in use.
        if (m_data)
            platform::zwolnijDuzyBlok(m_data, m_capacity * sizeof(T));
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace kovrel::db
