#pragma once
// Table cases that carry a name: gtest prints them by it and names their tests after it.

#include <concepts>
#include <ostream>
#include <string>

namespace testing_support {

struct Named {
    const char* name;
};

template <class Case>
requires std::derived_from<Case, Named>
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The test-name generator of INSTANTIATE_TEST_SUITE_P for such cases.
inline auto caseName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace testing_support
