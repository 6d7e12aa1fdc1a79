#pragma once

#include "platform/LoadBudget.h"

#include <cstdint>

namespace vt::test {

// Lowers the pixel budget of every load for the length of a test, so small pictures show the bound.
class LoweredBudget {
public:
    explicit LoweredBudget(std::int64_t pixels)
        : m_former(LoadBudget::setDefaultLimit(pixels))
    {
    }
    ~LoweredBudget() { LoadBudget::setDefaultLimit(m_former); }
    LoweredBudget(const LoweredBudget&) = delete;
    LoweredBudget& operator=(const LoweredBudget&) = delete;

private:
    std::int64_t m_former;
};

} // namespace vt::test
